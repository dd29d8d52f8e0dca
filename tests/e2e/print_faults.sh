#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Print faults with a real CUPS scheduler that this test starts and stops,
# on the real applet in a private X server:
#   1. the scheduler runs but has no printer at all;
#   2. a printer appears: the job goes through;
#   3. the scheduler is stopped between two prints;
#   4. it is started again: printing works again without restarting the
#      applet;
#   5. the print system refuses the job (the user's print quota is used up);
#   6. the job is taken but its queue is stopped (cupsdisable), a PDF queue:
#      the pupil is told once that it does not go on;
#   7. the job is taken but the queue's printer cannot be reached: told once;
#   8. the print server takes the connection and never answers (a listener
#      on 127.0.0.1 of our own): the window repaints and answers while the
#      print waits, a click made meanwhile counts once, and the pupil is
#      told; the time from OK to the message is printed.
# At each fault the pupil sees a message (declined here, so nothing is
# saved), the applet keeps running, and the window is intact: the panel and
# the surface look as before and still answer a click. A job that goes
# through brings no message.
# The printer that takes jobs is a raw queue into /dev/null, so no file is
# delivered anywhere that another print test looks; the jobs left in the
# stopped PDF queue are cancelled before it is started again.
# Usage: print_faults.sh <applet binary>
source "$(dirname "$0")/lib/e2e.sh"
source "$here/lib/print.sh"

print_check_usable /usr/bin/import

print_work print-faults
silent_pid=""
cleanup() {
    [ -n "$silent_pid" ] && kill "$silent_pid" 2>/dev/null
    print_stop
}
trap cleanup EXIT

cups_start "$work/cups" || exit 1
x11_start || exit 1
app_start "$binary" || exit 1

# What must not change when a print fails: the panel above 印刷 and the
# surface below the name label, with the pointer parked on an empty corner.
window_sums() {
    xdotool mousemove --window "$app_window" 1020 684
    echo "$(app_region_sum 862 0 162 588) $(app_region_sum 8 100 846 578)"
}

# Waits (up to 20 s, for the repaint after the message closed) until the
# window looks as $1 again.
expect_window() {
    local i
    for i in $(seq 1 100); do
        [ "$(window_sums)" = "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

# Waits (up to 20 s) until the window no longer looks as $1; prints how it
# looks then.
window_change_from() {
    local shown i
    for i in $(seq 1 100); do
        shown=$(window_sums)
        [ "$shown" != "$1" ] && break
        sleep 0.2
    done
    echo "$shown"
}

# Waits (up to $3 s) for the window of the applet titled $1 and answers it
# with key $2; returns 1 when it does not appear.
answer_window() {
    local window
    window=$(app_find_window "$1" "${3:-30}") || return 1
    xdotool windowfocus --sync "$window"
    xdotool key "$2"
}

# The applet still answers: 方眼 shows the grid on the surface, and a second
# click takes it away again.
expect_responsive() {
    local shown
    app_click 892 76  # 方眼 at 864,56, 57 x 41
    shown=$(window_change_from "$1")
    [ "$shown" != "$1" ] || { fail "$2: 方眼 did not show the grid afterwards"; return; }
    app_click 892 76
    expect_window "$1" || fail "$2: a second 方眼 did not take the grid away"
}

# A print that fails ($1 the case, $2 the name): the message appears and is
# declined, the applet runs on, the window is intact and still answers.
expect_fault() {
    local before
    before=$(window_sums)
    print_with_name "$2" || return
    # Escape: いいえ, no PDF.
    answer_window '^印刷できません$' Escape || { fail "$1: no message for the pupil"; return; }
    kill -0 "$app_pid" 2>/dev/null || { fail "$1: the applet ended"; return; }
    expect_window "$before" || fail "$1: the window changed"
    expect_responsive "$before" "$1"
    echo "ok [$1]: the pupil is told, the applet runs on, the window is intact"
}

completed() { lpstat -W completed -o Null 2>/dev/null | wc -l; }

# A job that was taken but does not go on ($1 the case, $2 the name): the
# pupil is told once; the window is intact and still answers.
expect_job_trouble() {
    local before
    before=$(window_sums)
    print_with_name "$2" || return
    answer_window '^印刷が進みません$' Return || {
        fail "$1: the pupil was not told that the job does not go on"
        lpstat -W all -l -o >&2
        return
    }
    expect_window "$before" || fail "$1: the window changed"
    ! app_find_window '^印刷が進みません$' 4 >/dev/null || fail "$1: told more than once"
    expect_responsive "$before" "$1"
    echo "ok [$1]: the pupil is told once, the applet runs on, the window is intact"
}

# A print that goes through ($1 the case, $2 the name): one more completed
# job, and no message.
expect_printed() {
    local before i
    before=$(completed)
    print_with_name "$2" || return
    for i in $(seq 1 300); do
        [ "$(completed)" -gt "$before" ] && break
        sleep 0.2
    done
    [ "$(completed)" -gt "$before" ] || { fail "$1: the job did not complete"; lpstat -W all -o >&2; return; }
    ! app_find_window '^(印刷できません|印刷が進みません)$' 3 >/dev/null ||
        fail "$1: a message although the job went through"
    echo "ok [$1]: the job went through"
}

# 1. A scheduler without any printer.
expect_fault "no printer" "Hanako"

# 2. A printer appears.
lpadmin -p Null -v file:/dev/null -E -m raw 2>&1 | grep -v 'deprecated' >&2
lpadmin -d Null
expect_printed "printer added" "First"

# 3. The scheduler stops between two prints.
cups_stop
expect_fault "scheduler stopped" "Second"

# 4. It starts again, with the same printer.
cups_start "$work/cups" || exit 1
expect_printed "scheduler started again" "Third"

# 5. The print system refuses the job: the quota of one kilobyte is used up.
lpadmin -p Null -o job-quota-period=604800 -o job-k-limit=1
jobs_before=$(lpstat -W all -o Null | wc -l)
expect_fault "job refused" "Fourth"
[ "$(lpstat -W all -o Null | wc -l)" -eq "$jobs_before" ] || fail "job refused: the job was queued all the same"

# 6. The default queue, a PDF printer, is stopped: the job waits in it.
cups_add_pdf_queue PDF || { echo "could not create the PDF queue" >&2; exit 1; }
cupsdisable PDF
expect_job_trouble "queue stopped" "Fifth"
cancel -a PDF
cupsenable PDF

# 7. A queue whose printer cannot be reached: a port on 127.0.0.1 that
# nothing listens on (taken and given back at once).
closed_port=$(perl -MIO::Socket::INET -e 'print IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 1)->sockport')
lpadmin -p Dead -v "socket://127.0.0.1:$closed_port" -E -m raw 2>&1 | grep -v 'deprecated' >&2
lpadmin -d Dead
expect_job_trouble "printer unreachable" "Sixth"
cancel -a Dead

# 終了 still ends the applet with status 0.
expect_exit_button

# 8. A print server that takes the connection and never answers: a listener
# on 127.0.0.1 that holds every connection without a word, and ends by
# itself after two minutes.
perl -MIO::Socket::INET -e '
    my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 16, ReuseAddr => 1)
        or die "listen: $!";
    open(my $f, ">", "$ARGV[0].new") or die; print $f $s->sockport, "\n"; close $f;
    rename "$ARGV[0].new", $ARGV[0];
    $s->timeout(1);
    my @held; my $end = time + 120;
    while (time < $end) { my $c = $s->accept; push @held, $c if $c; }' "$work/silent.port" &
silent_pid=$!
for i in $(seq 1 50); do [ -s "$work/silent.port" ] && break; sleep 0.1; done
[ -s "$work/silent.port" ] || { echo "the silent listener did not start" >&2; exit 1; }
CUPS_SERVER="127.0.0.1:$(cat "$work/silent.port")" app_start "$binary" || exit 1
before=$(window_sums)
# The window with the grid shown, to know it when it comes.
app_click 892 76
grid=$(window_change_from "$before")
app_click 892 76
expect_window "$before" || fail "server silent: 方眼 did not take the grid away before the print"
print_with_name "Seventh" || exit 1
asked=$(date +%s.%N)
# While the print waits for the server, the window repaints where the
# dialog was, and 方眼 shows the grid.
app_click 892 76
expect_window "$grid" || fail "server silent: the window did not answer 方眼 while the print waited"
if question=$(app_find_window '^印刷できません$' 60); then
    told=$(date +%s.%N)
    echo "server silent: OK to message $(awk -v a="$asked" -v b="$told" 'BEGIN { printf "%.1f", b - a }') s"
    xdotool windowfocus --sync "$question"
    xdotool key Escape
    # The click made while waiting counted once: the grid is still shown.
    expect_window "$grid" || fail "server silent: the grid clicked while waiting did not stay"
    app_click 892 76
    expect_window "$before" || fail "server silent: a second 方眼 did not take the grid away"
    echo "ok [server silent]: the window answers while the print waits, and the pupil is told"
else
    fail "server silent: no message for the pupil within a minute"
fi
kill "$silent_pid" 2>/dev/null
silent_pid=""
expect_exit_button

[ "$failures" -eq 0 ] && echo "ok: print faults are reported and leave the applet running"
[ "$failures" -eq 0 ]
