#!/usr/bin/env python3
"""Every control of every effect's page, as the dialog shows it to the user, is explained in
the built help: its label names a term of that effect's section, or of a list the section
links to. The pages come from the substitute host (--list-effects, --list-settings EFFECT), so
a control added to a page later cannot go unexplained.

Usage: help_settings_check.py BUILD_DIR
"""
import html.parser
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "..", "..", "scripts", "wine-run.sh")


def run_host(build, *args):
    """zxhost.exe's standard output, run from the programs' folder."""
    env = dict(os.environ, ZX_BUILD_DIR=build)
    done = subprocess.run([WINE_RUN, "./zxhost.exe", *args], cwd=os.path.join(build, "bin"),
                          env=env, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"zxhost {' '.join(args)} ended with {done.returncode}: {done.stderr}")
    return done.stdout


def effect_names(build):
    """The effect list's names in order: "%2u  %-32s ..." a line."""
    return [line[4:36].rstrip() for line in run_host(build, "--list-effects").splitlines()
            if re.match(r"\s*\d+  ", line)]


def page_labels(build, effect):
    """The labels of the effect's page controls ("%-28s %-7s ..." a line); controls without a
    label (the overflight's sliders) have none to look up."""
    lines = run_host(build, "--list-settings", str(effect)).splitlines()
    return {line[:28].strip() for line in lines if line[:28].strip()}


def terms(text):
    """The names a definition term explains: "A, B, C", each perhaps with a note in brackets
    ("Status (check box)")."""
    return {re.sub(r"\s*\(.*\)$", "", name).strip() for name in text.split(", ")}


class HelpOutline(html.parser.HTMLParser):
    """For every element with an id: the terms of the <dt>s inside it, the fragments its links
    point to and, for a section, its heading."""

    VOID = {"img", "meta", "br", "hr", "link", "input"}

    def __init__(self):
        super().__init__()
        self.stack = []  # (tag, id) of the open elements
        self.terms, self.links, self.heading = {}, {}, {}
        self.text = None  # the open <dt>'s or <h3>'s text

    def ids(self):
        return [element_id for _, element_id in self.stack if element_id]

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in self.VOID:
            return
        self.stack.append((tag, attrs.get("id")))
        if attrs.get("id"):
            self.terms.setdefault(attrs["id"], set())
            self.links.setdefault(attrs["id"], set())
        if tag == "a" and attrs.get("href", "").startswith("#"):
            for element_id in self.ids():
                self.links[element_id].add(attrs["href"][1:])
        if tag in ("dt", "h3"):
            self.text = ""

    def handle_data(self, data):
        if self.text is not None:
            self.text += data

    def handle_endtag(self, tag):
        if tag in self.VOID:
            return
        if tag == "dt" and self.text is not None:
            for element_id in self.ids():
                self.terms[element_id] |= terms(" ".join(self.text.split()))
            self.text = None
        if tag == "h3" and self.text is not None:
            sections = [i for t, i in self.stack if t == "section" and i]
            if sections and sections[-1] not in self.heading:
                self.heading[sections[-1]] = " ".join(self.text.split())
            self.text = None
        while self.stack:
            if self.stack.pop()[0] == tag:
                break


def main():
    build = os.path.abspath(sys.argv[1])
    help_path = os.path.join(build, "generated", "documents", "help", "zxfxplg1.html")
    outline = HelpOutline()
    with open(help_path, encoding="cp1252") as document:
        outline.feed(document.read())
    sections = {name: element_id for element_id, name in outline.heading.items()}

    failures = []
    names = effect_names(build)
    if len(names) != 20:
        failures.append(f"the host listed {len(names)} effects, not 20")
    for number, name in enumerate(names):
        section = sections.get(name)
        if section is None:
            failures.append(f"{name}: no section of the help is headed with its name")
            continue
        explained = set(outline.terms[section])
        for target in outline.links[section]:
            explained |= outline.terms.get(target, set())
        labels = page_labels(build, number)
        if not labels:
            failures.append(f"{name}: the host showed no labelled control on its page")
        for label in sorted(labels - explained):
            failures.append(f"{name}: \"{label}\" is explained neither in section {section} "
                            "nor in a list it links to")
        print(f"{name}: {len(labels)} labels, {len(labels & explained)} explained")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
