#!/usr/bin/env python3
"""Turns the user manual (docs/manual.md) into one self-contained HTML page.

It knows the small part of Markdown the manual uses: headings, paragraphs,
nested bullet and numbered lists, fenced code blocks, pipe tables, block
quotes, images, links, inline code, bold and italics. A line holding only
[TOC] becomes a table of contents of the second-level headings.

Usage: markdown_to_html.py INPUT.md OUTPUT.html
"""

import html
import re
import sys

STYLE = """
body { font-family: "DejaVu Sans", Helvetica, Arial, sans-serif; max-width: 52em;
       margin: 2em auto; padding: 0 1em; line-height: 1.5; color: #222; background: #fff; }
h1, h2, h3, h4 { line-height: 1.25; }
h2 { border-bottom: 1px solid #ccc; padding-bottom: .2em; margin-top: 2em; }
code, pre { font-family: "DejaVu Sans Mono", monospace; font-size: 90%; background: #f3f3f3; }
code { padding: 0 .2em; }
pre { padding: .6em .8em; overflow-x: auto; }
pre code { padding: 0; background: none; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #bbb; padding: .25em .6em; text-align: left; vertical-align: top; }
th { background: #eee; }
img { max-width: 100%; border: 1px solid #bbb; }
blockquote { margin: 1em 0; padding: .2em 1em; border-left: 4px solid #cf0; background: #f8f8f8; }
nav.toc ul { list-style: none; padding-left: 1em; }
"""

INLINE_CODE = re.compile(r"`([^`]+)`")
IMAGE = re.compile(r"!\[([^\]]*)\]\(([^)\s]+)\)")
LINK = re.compile(r"\[([^\]]+)\]\(([^)\s]+)\)")
BOLD = re.compile(r"\*\*(.+?)\*\*")
ITALIC = re.compile(r"(?<![\w*])\*(?!\s)(.+?)(?<!\s)\*(?![\w*])")
LIST_ITEM = re.compile(r"^(\s*)([-*]|\d+\.)\s+(.*)$")
HEADING = re.compile(r"^(#{1,4})\s+(.*?)\s*#*\s*$")
TABLE_RULE = re.compile(r"^\s*\|?\s*:?-{3,}:?\s*(\|\s*:?-{3,}:?\s*)*\|?\s*$")


def slug(text):
    text = re.sub(r"<[^>]+>", "", text).lower()
    text = re.sub(r"[^a-z0-9 -]", "", text)
    return re.sub(r"[ ]+", "-", text.strip())


def inline(text):
    """Inline markup of one line of text; code spans are kept verbatim."""
    parts = []
    last = 0
    for match in INLINE_CODE.finditer(text):
        parts.append(inline_plain(text[last:match.start()]))
        parts.append("<code>" + html.escape(match.group(1), quote=False) + "</code>")
        last = match.end()
    parts.append(inline_plain(text[last:]))
    return "".join(parts)


def inline_plain(text):
    text = html.escape(text, quote=False)
    text = IMAGE.sub(lambda m: '<img src="%s" alt="%s">' % (html.escape(m.group(2)), html.escape(m.group(1))), text)
    text = LINK.sub(lambda m: '<a href="%s">%s</a>' % (html.escape(m.group(2)), m.group(1)), text)
    text = BOLD.sub(r"<strong>\1</strong>", text)
    return ITALIC.sub(r"<em>\1</em>", text)


def split_row(line):
    line = line.strip()
    if line.startswith("|"):
        line = line[1:]
    if line.endswith("|"):
        line = line[:-1]
    return [cell.strip() for cell in line.split("|")]


class Converter:
    def __init__(self, lines):
        self.lines = lines
        self.pos = 0
        self.out = []
        self.headings = []

    def peek(self):
        return self.lines[self.pos] if self.pos < len(self.lines) else None

    def convert(self):
        while self.pos < len(self.lines):
            line = self.lines[self.pos]
            if not line.strip():
                self.pos += 1
            elif line.startswith("```"):
                self.code_block()
            elif HEADING.match(line):
                self.heading(HEADING.match(line))
            elif line.strip() == "[TOC]":
                self.out.append("\0TOC\0")
                self.pos += 1
            elif line.lstrip().startswith("|") and self.pos + 1 < len(self.lines) \
                    and TABLE_RULE.match(self.lines[self.pos + 1]):
                self.table()
            elif LIST_ITEM.match(line):
                self.out.append(self.list_block(len(LIST_ITEM.match(line).group(1))))
            elif line.startswith(">"):
                self.quote()
            else:
                self.paragraph()
        body = "\n".join(self.out)
        return body.replace("\0TOC\0", self.toc())

    def heading(self, match):
        level = len(match.group(1))
        text = inline(match.group(2))
        anchor = slug(text)
        if level == 2:
            self.headings.append((anchor, text))
        self.out.append('<h%d id="%s">%s</h%d>' % (level, anchor, text, level))
        self.pos += 1

    def toc(self):
        items = "".join('<li><a href="#%s">%s</a></li>' % (a, t) for a, t in self.headings)
        return '<nav class="toc"><ul>%s</ul></nav>' % items

    def code_block(self):
        self.pos += 1
        body = []
        while self.pos < len(self.lines) and not self.lines[self.pos].startswith("```"):
            body.append(self.lines[self.pos])
            self.pos += 1
        self.pos += 1
        self.out.append("<pre><code>" + html.escape("\n".join(body), quote=False) + "</code></pre>")

    def table(self):
        header = split_row(self.lines[self.pos])
        self.pos += 2
        rows = []
        while self.pos < len(self.lines) and self.lines[self.pos].lstrip().startswith("|"):
            rows.append(split_row(self.lines[self.pos]))
            self.pos += 1
        parts = ["<table><thead><tr>"]
        parts += ["<th>%s</th>" % inline(c) for c in header]
        parts.append("</tr></thead><tbody>")
        for row in rows:
            parts.append("<tr>" + "".join("<td>%s</td>" % inline(c) for c in row) + "</tr>")
        parts.append("</tbody></table>")
        self.out.append("".join(parts))

    def quote(self):
        body = []
        while self.pos < len(self.lines) and self.lines[self.pos].startswith(">"):
            body.append(self.lines[self.pos][1:].strip())
            self.pos += 1
        self.out.append("<blockquote><p>" + inline(" ".join(body)) + "</p></blockquote>")

    def paragraph(self):
        body = []
        while self.pos < len(self.lines):
            line = self.lines[self.pos]
            if not line.strip() or line.startswith("```") or HEADING.match(line) \
                    or LIST_ITEM.match(line) or line.startswith(">") or line.lstrip().startswith("|"):
                break
            body.append(line.strip())
            self.pos += 1
        self.out.append("<p>" + inline(" ".join(body)) + "</p>")

    def list_block(self, indent):
        """A list whose items start at this indentation, with nested lists and
        continuation lines of deeper indentation."""
        first = LIST_ITEM.match(self.lines[self.pos])
        tag = "ol" if first.group(2)[0].isdigit() else "ul"
        items = []
        while self.pos < len(self.lines):
            line = self.lines[self.pos]
            match = LIST_ITEM.match(line)
            if match and len(match.group(1)) == indent:
                items.append([inline(match.group(3))])
                self.pos += 1
            elif match and len(match.group(1)) > indent and items:
                items[-1].append(self.list_block(len(match.group(1))))
            elif line.strip() and items and len(line) - len(line.lstrip()) > indent and not match:
                items[-1][-1] += " " + inline(line.strip())
                self.pos += 1
            elif not line.strip():
                # A blank line ends the list unless a deeper or sibling item follows.
                following = self.lines[self.pos + 1] if self.pos + 1 < len(self.lines) else ""
                nxt = LIST_ITEM.match(following)
                if nxt and len(nxt.group(1)) >= indent:
                    self.pos += 1
                else:
                    break
            else:
                break
        body = "".join("<li>" + "".join(item) + "</li>" for item in items)
        return "<%s>%s</%s>" % (tag, body, tag)


def convert(text):
    lines = text.replace("\r\n", "\n").split("\n")
    title = next((HEADING.match(l).group(2) for l in lines if HEADING.match(l)), "Manual")
    body = Converter(lines).convert()
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%s</title>\n<style>%s</style>\n</head>\n<body>\n%s\n</body>\n</html>\n"
            % (html.escape(re.sub(r"[`*]", "", title)), STYLE, body))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as source:
        page = convert(source.read())
    with open(argv[2], "w", encoding="utf-8", newline="\n") as target:
        target.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
