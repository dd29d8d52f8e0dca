# SPDX-License-Identifier: GPL-3.0-or-later
# A private CUPS scheduler for the print tests: its own configuration, spool
# and socket under one folder, so that the machine's own print settings are
# neither used nor changed, and a test can stop and start it at will.
#
#   cups_check_usable || exit 77    # prints why not, on stderr
#   cups_start "$dir"               # starts cupsd -f, exports CUPS_SERVER
#   cups_add_pdf_queue PDF          # a cups-pdf queue, made the default
#   cups_pdf_folder                 # where cups-pdf puts our jobs
#   cups_start_pdf_printer "$dir"   # both of the above, sets cups_out
#   cups_stop                       # stops cupsd by its pid
#
# Source it from bash.

# The scheduler and lpadmin live in sbin, which a plain PATH may lack.
PATH="$PATH:/usr/sbin:/sbin"
CUPS_PDF_PPD=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
cups_pid=""
cups_dir=""

cups_check_usable() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "skipped: printing to cups-pdf needs a scheduler run as root (this is uid $(id -u))" >&2
        return 1
    fi
    local tool
    for tool in cupsd lpadmin lpstat cupsenable cupsaccept; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed (package cups)" >&2
            return 1
        fi
    done
    if [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
        echo "skipped: the cups-pdf backend is not installed (package printer-driver-cups-pdf)" >&2
        return 1
    fi
    return 0
}

# Writes the scheduler's configuration into $1 and starts it there. The
# folders above $1 must be open to user lp, as whom the filters run.
cups_start() {
    cups_dir=$1
    mkdir -p "$cups_dir"/{etc/ppd,etc/ssl,spool/tmp,cache,run,log}
    chmod 755 "$cups_dir" "$cups_dir"/etc "$cups_dir"/etc/ppd "$cups_dir"/run
    chmod 710 "$cups_dir"/spool
    chmod 1770 "$cups_dir"/spool/tmp
    chgrp lp "$cups_dir"/spool "$cups_dir"/spool/tmp 2>/dev/null || true
    cat >"$cups_dir/etc/cups-files.conf" <<CONF
ServerRoot $cups_dir/etc
RequestRoot $cups_dir/spool
TempDir $cups_dir/spool/tmp
CacheDir $cups_dir/cache
StateDir $cups_dir/run
ErrorLog $cups_dir/log/error_log
AccessLog $cups_dir/log/access_log
PageLog $cups_dir/log/page_log
SystemGroup root
PeerCred on
CONF
    cat >"$cups_dir/etc/cupsd.conf" <<CONF
LogLevel info
Listen $cups_dir/run/cups.sock
Browsing No
WebInterface No
MaxJobs 100
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    export CUPS_SERVER="$cups_dir/run/cups.sock"
    # No user or system lpoptions may pick another default printer.
    unset LPDEST PRINTER
    cupsd -f -c "$cups_dir/etc/cupsd.conf" -s "$cups_dir/etc/cups-files.conf" \
        >"$cups_dir/log/cupsd.out" 2>&1 &
    cups_pid=$!
    local i
    for i in $(seq 1 100); do
        if lpstat -r 2>/dev/null | grep -q 'is running' && [ -S "$CUPS_SERVER" ]; then
            return 0
        fi
        if ! kill -0 "$cups_pid" 2>/dev/null; then break; fi
        sleep 0.1
    done
    echo "cupsd did not start:" >&2
    cat "$cups_dir/log/cupsd.out" "$cups_dir/log/error_log" >&2 2>/dev/null
    return 1
}

# Creates the cups-pdf queue $1 and makes it the default printer.
cups_add_pdf_queue() {
    lpadmin -p "$1" -v cups-pdf:/ -E -m "$CUPS_PDF_PPD" 2>&1 |
        grep -v 'drivers are deprecated' >&2 || true
    lpadmin -d "$1"
    lpstat -d | grep -q "$1"
}

# The folder where cups-pdf writes jobs of the current user: its Out setting
# with ${HOME} as the user's home, $HOME/PDF when not set.
cups_pdf_folder() {
    local home out
    home=$(getent passwd "$(id -un)" | cut -d: -f6)
    out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
    [ -n "$out" ] || out='${HOME}/PDF'
    out=${out//\$\{HOME\}/$home}
    out=${out//\$\{USER\}/$(id -un)}
    printf '%s\n' "$out"
}

# Starts a scheduler in $1/cups with the cups-pdf queue PDF as the default
# printer, and makes sure its folder exists. Sets cups_out to that folder and
# leaves $1/marker older than any page printed from now on.
cups_start_pdf_printer() {
    cups_start "$1/cups" || return 1
    cups_add_pdf_queue PDF || { echo "could not create the PDF queue" >&2; return 1; }
    cups_out=$(cups_pdf_folder)
    mkdir -p "$cups_out"
    touch "$1/marker"
    sleep 1  # file times have a resolution of one second on some file systems
}

# Stops the scheduler started by cups_start, by its pid.
cups_stop() {
    if [ -n "$cups_pid" ]; then
        kill "$cups_pid" 2>/dev/null || true
        wait "$cups_pid" 2>/dev/null || true
        cups_pid=""
    fi
}
