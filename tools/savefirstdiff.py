#!/usr/bin/env python3
"""Names the first block in which two saved games differ, line for line, leaving out what names
the machine or the save: the saving player's country (the first line's "saved" field), the
settings file beside the save (`optionfile`), the player's screen (`interface`, which a network
save does not keep) and each country's AI preferences (its `ai` block). Usage: savefirstdiff.py <save A> <save B> [LABEL]
Exit status 0 the same, 1 different (the block and the two lines are printed)."""
import re
import sys


def lines(path):
    """(block, line) for each line kept: the block is the top-level key, with a country's tag."""
    out, top, tag, depth, skip, after_screen = [], "", None, 0, None, False
    with open(path, encoding="latin-1") as f:
        for n, line in enumerate(f.read().splitlines()):
            if n == 0:
                line = re.sub(r" saved = [^ ]* ", " saved = - ", line)
            if re.match(r"^\s*optionfile = ", line):
                continue
            text = re.sub(r'"[^"]*"', "", line)
            delta = text.count("{") - text.count("}")
            if skip is not None:
                depth += delta
                if depth <= skip:
                    skip = None
                    after_screen = top == "interface"
                continue
            # The blank line that closes the player's screen goes with it.
            if after_screen:
                after_screen = False
                if not line.strip():
                    continue
            if depth == 0 and re.match(r"^[A-Za-z_0-9]+ = ", line):
                top, tag = line.split(" = ")[0], None
                # The player's screen: a network save keeps none.
                if top == "interface":
                    skip = depth
                    depth += delta
                    if depth <= skip:
                        skip = None
                    continue
            if depth == 1 and top == "country" and re.match(r"^\s*tag = ", line):
                tag = line.split("=", 1)[1].strip()
            if depth == 1 and top == "country" and re.match(r"^\s*ai = \{", line):
                skip = depth
                depth += delta
                if depth <= skip:
                    skip = None
                continue
            depth += delta
            out.append((top + (" " + tag if tag else ""), line))
    return out


def main():
    if len(sys.argv) < 3:
        print("usage: savefirstdiff.py <save A> <save B> [LABEL]", file=sys.stderr)
        return 2
    label = sys.argv[3] if len(sys.argv) > 3 else "saves"
    a, b = lines(sys.argv[1]), lines(sys.argv[2])
    for i in range(max(len(a), len(b))):
        x = a[i] if i < len(a) else ("(end)", "")
        y = b[i] if i < len(b) else ("(end)", "")
        if x[1] != y[1]:
            print(f"savefirstdiff: {label}: first different in the block {y[0] or x[0]} "
                  f"(kept line {i + 1}: {x[1].strip()!r} and {y[1].strip()!r})")
            return 1
    print(f"savefirstdiff: {label}: the same")
    return 0


if __name__ == "__main__":
    sys.exit(main())
