/* Move notation: parse, to_text, invert, simplify, apply. */
