# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's constants, written from the C++ headers that define them.

Every enumerator of the named enums becomes a `const` of the same name in
the page's script, so that the script and the WebAssembly it talks to read
the same numbers from one place.
"""
import re

# The headers and, in each, the enums the page needs (all of them where the
# list is None).
SOURCES = [
    ('window/toolkit.h', ['Change']),
    ('window/keys.h', ['Key', 'KeyModifier', 'MouseButton']),
    ('web/page_protocol.h', None),
]

ENUM = re.compile(r'\benum\s+(?:class\s+)?(\w+)\s*(?::\s*[\w:\s]+?)?\{(.*?)\};', re.S)
ENUMERATOR = re.compile(r'^\s*(\w+)\s*(?:=\s*(.+?))?\s*$', re.S)


def value_of(expression, known):
    """The value of an enumerator's initialiser: whole numbers, character
    literals, shifts, ors and earlier enumerators."""
    text = re.sub(r"'(.)'", lambda m: str(ord(m.group(1))), expression)
    text = re.sub(r'\b(0[xX][0-9a-fA-F]+|\d+)[uUlL]*\b', r'\1', text)
    names = set(re.findall(r'\b[A-Za-z_]\w*', re.sub(r'\b0[xX][0-9a-fA-F]+', '0', text)))
    for name in names:
        if name not in known:
            raise ValueError('unknown name %r in %r' % (name, expression))
    if not re.fullmatch(r'[\w\s<>|()+\-]*', text):
        raise ValueError('unexpected initialiser %r' % expression)
    return int(eval(text, {'__builtins__': {}}, dict(known)))


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def enumerators(source_dir):
    """(enum name, [(name, value)]) for each enum of SOURCES, in order."""
    found = []
    for path, wanted in SOURCES:
        text = strip_comments((source_dir / path).read_text(encoding='utf-8'))
        enums = {m.group(1): m.group(2) for m in ENUM.finditer(text)}
        for name in (wanted if wanted is not None else list(enums)):
            if name not in enums:
                raise ValueError('%s has no enum %s' % (path, name))
            known, items, following = {}, [], 0
            for entry in enums[name].split(','):
                if not entry.strip():
                    continue
                m = ENUMERATOR.match(entry)
                if not m:
                    raise ValueError('cannot read %r in %s' % (entry, path))
                value = value_of(m.group(2), known) if m.group(2) else following
                known[m.group(1)] = value
                items.append((m.group(1), value))
                following = value + 1
            found.append((path, name, items))
    return found


def script(source_dir):
    """The constants as lines of the page's script."""
    lines = []
    seen = set()
    for path, name, items in enumerators(source_dir):
        lines.append('  // %s (%s)' % (name, path))
        for item, value in items:
            if item in seen:
                raise ValueError('%s is defined twice' % item)
            seen.add(item)
        lines.append('  const ' + ', '.join('%s = %d' % item for item in items) + ';')
    return '\n'.join(lines)


MARKER = '/* @PAGE_CONSTANTS@ */'


def into_script(code, source_dir):
    """The page's script with the constants in place of its one marker."""
    if code.count(MARKER) != 1:
        raise ValueError('the script must hold %s exactly once' % MARKER)
    return code.replace(MARKER, script(source_dir).lstrip(), 1)
