#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the web page together from the compiled applet and web/: the layout's
# two fonts subset to the characters the applet's own texts use (renamed, as
# the IPA font licence asks of a derived font, with its licence text
# alongside), then
#   OUT/star-angles.html  one file with everything inside it, and
#   OUT/site/             the same applet as a static site that works offline.
#   web/assemble.py SOURCE_DIR BUILD_DIR OUT_DIR
import base64
import hashlib
import io
import json
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

import page_constants

GOTHIC = pathlib.Path('/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf')
# The tip letters' Mincho, the fixed-pitch one, whose half-width "D" shows
# narrower than the full-width letters.
MINCHO = pathlib.Path('/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf')
LICENCE_SOURCE = pathlib.Path('/usr/share/doc/fonts-ipafont-gothic/copyright')
LICENCE_NAME = 'IPA_Font_License_Agreement_v1.0.txt'
# Files whose texts the window shows: every caption, letter, prompt and
# readout is written in them.
TEXT_SOURCES = ['window', 'tools', 'output/print.cpp']


def shown_characters(source):
    chars = set(chr(c) for c in range(0x20, 0x7f))
    chars.add('\u00b0')
    for entry in TEXT_SOURCES:
        path = source / entry
        files = sorted(path.rglob('*.cpp')) + sorted(path.rglob('*.h')) if path.is_dir() else [path]
        for f in files:
            for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', f.read_text(encoding='utf-8')):
                chars.update(ch for ch in literal if ord(ch) >= 0x80)
    return ''.join(sorted(chars))


def subset_font(path, family, text):
    options = subset.Options()
    options.flavor = 'woff'
    options.layout_features = ['*']
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    # The source font's own dates are kept (fontTools would stamp the time
    # of the build), so that the same sources give the same bytes.
    font = TTFont(str(path), recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    # Its lines as high as the desktop's, in every browser.
    from text_metrics import give_desktop_line_metrics
    give_desktop_line_metrics(font)
    # A derived font goes by a name of its own.
    postscript = family.replace(' ', '')
    for record in font['name'].names:
        if record.nameID in (1, 4, 16):
            record.string = family
        elif record.nameID in (3, 6):
            record.string = postscript
    font.flavor = 'woff'
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def licence_text():
    # The IPA-1 paragraph of the package's copyright file, unfolded.
    lines = LICENCE_SOURCE.read_text(encoding='utf-8').splitlines()
    start = lines.index('License: IPA-1', 10) + 1
    body = []
    for line in lines[start:]:
        if not line.startswith(' '):
            break
        line = line[1:]
        body.append('' if line == '.' else line)
    return '\n'.join(body).rstrip() + '\n'


def inline_script(code):
    return '<script>\n' + code.replace('</script', '<\\/script') + '\n</script>'


def font_css(urls):
    return ''.join(
        '@font-face { font-family: "%s"; src: url(%s) format("woff"); font-display: block; }\n' % (family, url)
        for family, url in urls)


# The desktop's help pages, shown inside the page by F1 and ？.
HELP_PAGES = ['ja.html', 'en.html']


def help_pages(source):
    # Each page's body in an <article> named by its file, the first shown:
    # the pages' links to each other switch between them in the page. The
    # picture of the first screen and its caption are left out: the
    # desktop's build takes it from the program, which a web build does not
    # have.
    articles = []
    for i, name in enumerate(HELP_PAGES):
        html = (source / 'packaging' / 'help' / name).read_text(encoding='utf-8')
        lang = re.search(r'<html lang="([^"]+)"', html).group(1)
        body = re.search(r'<body>(.*)</body>', html, re.S).group(1)
        body = re.sub(r'<p><img [^>]*></p>\s*(<p><small>.*?</small></p>\s*)?', '', body, flags=re.S)
        articles.append('<article lang="%s" data-page="%s"%s>%s</article>'
                        % (lang, name, ' hidden' if i else '', body.strip()))
    return '\n'.join(articles)


def page(template, site, head, body):
    return (template.replace('@SITE@', ' data-site="true"' if site else '')
            .replace('@HEAD@', head).replace('@BODY@', body))


def main():
    source, build, out = (pathlib.Path(a) for a in sys.argv[1:4])
    web = source / 'web'
    text = shown_characters(source)
    fonts = [('Star P Gothic', 'star-p-gothic.woff', subset_font(GOTHIC, 'Star P Gothic', text)),
             ('Star Mincho', 'star-mincho.woff', subset_font(MINCHO, 'Star Mincho', text))]
    licence = licence_text()
    template = (web / 'page.html').read_text(encoding='utf-8').replace('@HELP@', help_pages(source))
    style = (web / 'style.css').read_text(encoding='utf-8')
    guard = (web / 'guard.js').read_text(encoding='utf-8')
    app = page_constants.into_script((web / 'app.js').read_text(encoding='utf-8'), source)
    out.mkdir(parents=True, exist_ok=True)

    # The single file.
    single_module = (build / 'web' / 'star-angles-single.js').read_text(encoding='utf-8')
    css = font_css((family, 'data:font/woff;base64,' + base64.b64encode(data).decode('ascii'))
                   for family, _, data in fonts)
    head = '<style>\n' + style + css + '</style>\n' + inline_script(guard)
    body = '\n'.join([inline_script(single_module), inline_script(app),
                      '<script type="text/plain" id="font-licence">\n' + licence + '</script>'])
    (out / 'star-angles.html').write_text(page(template, False, head, body), encoding='utf-8')
    (out / LICENCE_NAME).write_text(licence, encoding='utf-8')

    # The site.
    site = out / 'site'
    (site / 'fonts').mkdir(parents=True, exist_ok=True)
    files = {}
    for family, name, data in fonts:
        files['fonts/' + name] = data
    files['fonts.css'] = font_css((family, '"fonts/%s"' % name) for family, name, _ in fonts).encode()
    files['style.css'] = style.encode()
    files['guard.js'] = guard.encode()
    files['app.js'] = app.encode()
    files['star-angles.js'] = (build / 'web' / 'star-angles.js').read_bytes()
    files['star-angles.wasm'] = (build / 'web' / 'star-angles.wasm').read_bytes()
    files['icon.svg'] = (source / 'packaging' / 'net.velmora.star_angles.svg').read_bytes()
    files[LICENCE_NAME] = licence.encode()
    files['manifest.webmanifest'] = json.dumps({
        'name': '多角形と角',
        'short_name': '多角形と角',
        'lang': 'ja',
        'start_url': './',
        'scope': './',
        'display': 'standalone',
        'orientation': 'landscape',
        'background_color': '#c0ffc0',
        'theme_color': '#008000',
        'icons': [{'src': 'icon.svg', 'sizes': 'any', 'type': 'image/svg+xml', 'purpose': 'any'}],
    }, ensure_ascii=False, indent=2).encode()
    head = '\n'.join(['<link rel="manifest" href="manifest.webmanifest">',
                      '<link rel="icon" href="icon.svg" type="image/svg+xml">',
                      '<link rel="stylesheet" href="style.css">',
                      '<link rel="stylesheet" href="fonts.css">',
                      '<script src="guard.js"></script>'])
    body = '<script src="star-angles.js"></script>\n<script src="app.js"></script>'
    files['index.html'] = page(template, True, head, body).encode()
    # The version names the service worker's store: the same files give the
    # same name, and any change of a file or of its name another.
    digest = hashlib.sha256()
    for name in sorted(files):
        digest.update(b'%s %d\n' % (name.encode(), len(files[name])))
        digest.update(files[name])
    version = digest.hexdigest()[:16]
    cached = ['./'] + sorted(files)
    files['sw.js'] = ((web / 'sw.js').read_text(encoding='utf-8')
                      .replace('@VERSION@', version).replace('@FILES@', json.dumps(cached))).encode()
    for name, data in files.items():
        (site / name).write_bytes(data)


if __name__ == '__main__':
    main()
