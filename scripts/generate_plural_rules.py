#!/usr/bin/env python3
"""Turns Unicode CLDR's cardinal plural rules into the C++ the rules compile in.

Reads common/supplemental/plurals.xml under the CLDR folder (Debian's unicode-cldr-core installs it
at /usr/share/unicode/cldr) and writes one .inc file that src/rules/plural_rules.cpp includes: a
function per distinct rule set giving the category of an integer count, the categories integers
reach, gettext's Plural-Forms header for them, and CLDR's locale ids with the rule set each takes.

Counts are integers, so every operand but n and i is 0 (v = w = f = t = e = c = 0) and each
condition on them folds here. Which categories integers reach is proved, not assumed: a category
is reached when one of its own @integer samples falls in it by the folded rules; a category CLDR
gives no such sample is searched for over every integer up to the rules' largest constant plus one
period of their moduli, beyond which the category repeats. Any surprise in the data (syntax this
script does not know, a sample that falls elsewhere, a category integers reach without a sample)
stops the build rather than giving rules that answer wrongly.
"""

import math
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# The build runs this from the source tree, where it leaves no __pycache__.
sys.dont_write_bytecode = True
from generated_table import parse_arguments, write_table  # noqa: E402


def fail(message):
    sys.exit(f"generate_plural_rules.py: {message}")


CATEGORIES = ["zero", "one", "two", "few", "many", "other"]
LOCALE = re.compile(r"^(?:[a-z]{2,3}|[a-z]{5,8})(?:_[A-Z][a-z]{3})?(?:_(?:[A-Z]{2}|[0-9]{3}))?$")
TOKEN = re.compile(r"\s*(?:([0-9]+)|(\.\.|!=|=|%|,)|([a-z]+))")
# Within both an int literal and the unsigned long gettext reads a constant into on every platform.
LARGEST_CONSTANT = 2**31 - 1
# The search for a category without samples stops the build rather than running for minutes.
LARGEST_SEARCH = 10_000_000
LARGEST_SAMPLE_RANGE = 100_000
# Every operand but the integer itself is 0 for a count.
ZERO_OPERANDS = set("vwftec")


# A condition after folding: True, False, ("cmp", modulus or None, op, value), ("and", [...]) or
# ("or", [...]); op is one of == != < <= > >=.
def conjoin(kind, parts):
    absorbing, neutral = (False, True) if kind == "and" else (True, False)
    kept = []
    for part in parts:
        if part is absorbing:
            return absorbing
        if part is neutral:
            continue
        kept += part[1] if part[0] == kind else [part]
    if not kept:
        return neutral
    return kept[0] if len(kept) == 1 else (kind, kept)


def merged_ranges(ranges):
    merged = []
    for low, high in sorted(ranges):
        if merged and low <= merged[-1][1] + 1:
            merged[-1] = (merged[-1][0], max(merged[-1][1], high))
        else:
            merged.append((low, high))
    return merged


def membership(modulus, ranges):
    """The integer operand (modulo `modulus`) in one of the ranges."""
    parts = []
    for low, high in merged_ranges(ranges):
        if low == high:
            parts.append(("cmp", modulus, "==", low))
        elif low == 0:
            parts.append(("cmp", modulus, "<=", high))
        else:
            parts.append(("and", [("cmp", modulus, ">=", low), ("cmp", modulus, "<=", high)]))
    return conjoin("or", parts)


NEGATED = {"==": "!=", "!=": "==", "<": ">=", ">=": "<", "<=": ">", ">": "<="}


def negation(condition):
    if condition is True or condition is False:
        return not condition
    if condition[0] == "cmp":
        return ("cmp", condition[1], NEGATED[condition[2]], condition[3])
    return conjoin("and" if condition[0] == "or" else "or", [negation(p) for p in condition[1]])


class RuleParser:
    """One rule's condition: relations joined by `and`, those by `or`, as CLDR writes them today."""

    def __init__(self, text, where):
        self.where = where
        self.tokens = []
        position = 0
        text = text.strip()
        while position < len(text):
            match = TOKEN.match(text, position)
            if not match or match.end() == position:
                self.fail(f"unexpected {text[position:]!r}")
            self.tokens.append(match.group(1) or match.group(2) or match.group(3))
            position = match.end()
        self.position = 0

    def fail(self, message):
        fail(f"{self.where}: {message}")

    def peek(self):
        return self.tokens[self.position] if self.position < len(self.tokens) else None

    def take(self):
        token = self.peek()
        if token is None:
            self.fail("the condition ends early")
        self.position += 1
        return token

    def value(self):
        token = self.take()
        if not token.isdigit():
            self.fail(f"{token!r} where a number belongs")
        number = int(token)
        if number > LARGEST_CONSTANT:
            self.fail(f"{number} is larger than the rules handle")
        return number

    def condition(self):
        if not self.tokens:
            self.fail("an empty condition")
        result = self.or_condition()
        if self.peek() is not None:
            self.fail(f"unexpected {self.peek()!r}")
        return result

    def or_condition(self):
        parts = [self.and_condition()]
        while self.peek() == "or":
            self.take()
            parts.append(self.and_condition())
        return conjoin("or", parts)

    def and_condition(self):
        parts = [self.relation()]
        while self.peek() == "and":
            self.take()
            parts.append(self.relation())
        return conjoin("and", parts)

    def relation(self):
        operand = self.take()
        if operand not in ZERO_OPERANDS and operand not in ("n", "i"):
            self.fail(f"unknown operand or syntax {operand!r}")
        modulus = None
        if self.peek() == "%":
            self.take()
            modulus = self.value()
            if modulus == 0:
                self.fail("modulo 0")
        operator = self.take()
        if operator not in ("=", "!="):
            self.fail(f"unknown relation {operator!r}")
        ranges = [self.range()]
        while self.peek() == ",":
            self.take()
            ranges.append(self.range())
        if operand in ZERO_OPERANDS:
            zero_in = any(low <= 0 <= high for low, high in ranges)
            return zero_in == (operator == "=")
        inside = membership(modulus, ranges)
        return inside if operator == "=" else negation(inside)

    def range(self):
        low = self.value()
        if self.peek() != "..":
            return (low, low)
        self.take()
        high = self.value()
        if high < low:
            self.fail(f"the range {low}..{high} is empty")
        return (low, high)


def holds(condition, n):
    if condition is True or condition is False:
        return condition
    if condition[0] == "and":
        return all(holds(part, n) for part in condition[1])
    if condition[0] == "or":
        return any(holds(part, n) for part in condition[1])
    _, modulus, operator, value = condition
    operand = n if modulus is None else n % modulus
    return {
        "==": operand == value,
        "!=": operand != value,
        "<": operand < value,
        "<=": operand <= value,
        ">": operand > value,
        ">=": operand >= value,
    }[operator]


def comparisons(condition):
    if condition is True or condition is False:
        return []
    if condition[0] == "cmp":
        return [condition]
    return [c for part in condition[1] for c in comparisons(part)]


def integer_samples(text, where):
    """The plain integers of an @integer list: ranges a~b expanded, '…' and exponents (1c6, which
    have an e no count has) left out."""
    samples = []
    for item in (item.strip() for item in text.split(",")):
        if item in ("…", "..."):
            continue
        if re.fullmatch(r"[0-9]+c[0-9]+", item):
            continue
        bounds = re.fullmatch(r"([0-9]+)(?:~([0-9]+))?", item)
        if not bounds:
            fail(f"{where}: unexpected @integer sample {item!r}")
        low = int(bounds.group(1))
        high = int(bounds.group(2) or low)
        if high < low or high - low > LARGEST_SAMPLE_RANGE or high >= 2**64:
            fail(f"{where}: unexpected @integer range {item!r}")
        samples += range(low, high + 1)
    return samples


class RuleSet:
    def __init__(self, element, locales):
        self.where = f"plural rules of {' '.join(locales)}"
        self.conditions = []  # (category, folded condition), in CLDR's order, other left out
        samples = {}
        seen = []
        for rule in element.findall("pluralRule"):
            category = rule.get("count")
            if category not in CATEGORIES:
                fail(f"{self.where}: unknown category {category!r}")
            if category in seen:
                fail(f"{self.where}: the category {category} appears twice")
            seen.append(category)
            where = f"{self.where}, {category}"
            condition_text, *sample_parts = (rule.text or "").split("@")
            for part in sample_parts:
                kind, _, listed = part.partition(" ")
                if kind == "integer":
                    samples[category] = integer_samples(listed, where)
                elif kind != "decimal":
                    fail(f"{where}: unknown samples @{kind}")
            if category == "other":
                if condition_text.strip():
                    fail(f"{where}: other has a condition")
                continue
            self.conditions.append((category, RuleParser(condition_text, where).condition()))
        if "other" not in seen:
            fail(f"{self.where}: no category other")
        if [c for c in CATEGORIES if c in seen] != seen:
            fail(f"{self.where}: categories out of CLDR's order")
        self.reached = self.prove_reached(samples)

    def category_of(self, n):
        for category, condition in self.conditions:
            if holds(condition, n):
                return category
        return "other"

    def prove_reached(self, samples):
        reached = set()
        for category, listed in samples.items():
            for n in listed:
                found = self.category_of(n)
                if found != category:
                    fail(f"{self.where}: the @integer sample {n} of {category} falls in {found}")
            if listed:
                reached.add(category)
        candidates = {c for c, condition in self.conditions if condition is not False}
        candidates.add("other")
        if candidates - reached:
            # Past the largest constant compared with n itself, a category depends on n only
            # through n modulo the moduli, so one period beyond it shows every category there is.
            found = comparisons(("and", [c for _, c in self.conditions]))
            largest = max([value for _, m, _, value in found if m is None], default=0)
            period = math.lcm(*[m for _, m, _, _ in found if m is not None])
            if largest + period > LARGEST_SEARCH:
                fail(f"{self.where}: too many integers to search for categories without samples")
            searched = {self.category_of(n) for n in range(largest + period + 1)}
            if searched != reached:
                fail(f"{self.where}: integers reach {sorted(searched, key=CATEGORIES.index)}, "
                     f"the @integer samples {sorted(reached, key=CATEGORIES.index)}")
        return [c for c in CATEGORIES if c in reached]

    def chain(self):
        """The reached categories but the last with their conditions; the last takes every integer
        the others leave. A category no integer reaches never matches, so it is left out."""
        conditions = dict(self.conditions)
        return [(c, conditions[c]) for c in self.reached[:-1]], self.reached[-1]


def expression(condition, inside=None):
    """C's text of a condition; gettext's parser and C++ read it alike. Mixed && and || are
    parenthesised, as the compiler's warnings want."""
    if condition is True or condition is False:
        return "1" if condition else "0"
    if condition[0] == "cmp":
        _, modulus, operator, value = condition
        operand = "n" if modulus is None else f"n % {modulus}"
        return f"{operand} {operator} {value}"
    joiner = " && " if condition[0] == "and" else " || "
    text = joiner.join(expression(part, condition[0]) for part in condition[1])
    return f"({text})" if inside is not None and inside != condition[0] else text


def gettext_forms(rule_set):
    chain, _ = rule_set.chain()
    forms = len(rule_set.reached)
    if forms == 1:
        return "nplurals=1; plural=0;"
    if forms == 2:
        return f"nplurals=2; plural=({expression(negation(chain[0][1]))});"
    branches = "".join(f"{expression(c)} ? {index} : " for index, (_, c) in enumerate(chain))
    return f"nplurals={forms}; plural=({branches}{forms - 1});"


def enumerator(category):
    return f"PluralCategory::k{category.capitalize()}"


def category_function(name, rule_set):
    chain, last = rule_set.chain()
    parameter = "unsigned long long n" if chain else "unsigned long long /*n*/"
    lines = [f"PluralCategory {name}({parameter}) {{"]
    for category, condition in chain:
        lines += [f"    if ({expression(condition)})", f"        return {enumerator(category)};"]
    lines += [f"    return {enumerator(last)};", "}", ""]
    return lines


def read_rule_sets(path):
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        fail(f"{path}: {error}")
    cardinal = [p for p in root.iter("plurals") if p.get("type", "cardinal") == "cardinal"]
    if len(cardinal) != 1:
        fail(f"{path}: {len(cardinal)} cardinal plural sections, not one")
    locales = {}
    rule_sets = []
    for element in cardinal[0].findall("pluralRules"):
        ids = (element.get("locales") or "").split()
        if not ids:
            fail(f"{path}: plural rules without locales")
        rule_set = RuleSet(element, ids)
        for locale in ids:
            if locale == "root":
                continue  # no language tag names it
            if not LOCALE.match(locale):
                fail(f"{path}: {locale!r} is no language[_Script][_REGION]")
            if locale in locales:
                fail(f"{path}: {locale} appears twice")
            locales[locale] = len(rule_sets)
        rule_sets.append(rule_set)
    if not locales:
        fail(f"{path}: no plural rules")
    return rule_sets, locales


def main():
    options = parse_arguments(__doc__.splitlines()[0])

    source = Path(options.cldr) / "common/supplemental/plurals.xml"
    if not source.is_file():
        fail(f"{source} is missing: install Debian's unicode-cldr-core (scripts/install-deps.sh)")
    rule_sets, locales = read_rule_sets(source)

    # Rule sets that differ only in what decimals do are one set for counts.
    functions, index_of, table = [], {}, []
    for rule_set in rule_sets:
        chain, last = rule_set.chain()
        key = (tuple((c, expression(condition)) for c, condition in chain), last)
        if key not in index_of:
            index_of[key] = len(table)
            name = f"CategoryInRules{len(table)}"
            functions += category_function(name, rule_set)
            mask = " | ".join(f"Bit({enumerator(c)})" for c in rule_set.reached)
            table.append(f'    {{{name}, {mask}, "{gettext_forms(rule_set)}"}},')
        rule_set.index = index_of[key]

    lines = [
        "// Generated by scripts/generate_plural_rules.py from Unicode CLDR's plurals.xml; do not",
        "// edit.",
        "",
    ]
    lines += functions
    lines.append("constexpr PluralRules kPluralRules[] = {")
    lines += table
    lines.append("};")
    lines.append("")
    lines.append("// CLDR's locale ids in byte order, each with its index in kPluralRules.")
    lines.append("constexpr PluralLocale kPluralLocales[] = {")
    lines += [f'    {{"{locale}", {rule_sets[locales[locale]].index}}},' for locale in
              sorted(locales)]
    lines.append("};")

    write_table(options.output, lines)


if __name__ == "__main__":
    main()
