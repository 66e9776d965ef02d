# Writes every word of the list, then (for GROWTH 2 to 4) the same word
# again with one added letter, GROWTH - 1 times: the letters that follow the
# word's last letter most often inside the list's words (ties by byte), so
# that the new words share the list's suffixes. Words over 15 bytes are left
# out. Two passes over the same file: awk -v GROWTH=4 -f grow_list.awk L L
FNR == NR {
    for (i = 1; i < length($0); i++) follow[substr($0, i, 1), substr($0, i + 1, 1)]++
    next
}
FNR == 1 {
    for (pair in follow) {
        split(pair, part, SUBSEP)
        letters[part[1]] = letters[part[1]] part[2]
    }
    for (letter in letters) {
        chosen = ""
        for (n = 1; n < GROWTH; n++) {
            best = ""
            for (i = 1; i <= length(letters[letter]); i++) {
                candidate = substr(letters[letter], i, 1)
                if (index(chosen, candidate)) continue
                count = follow[letter, candidate]
                if (best == "" || count > follow[letter, best] || (count == follow[letter, best] && candidate < best)) best = candidate
            }
            chosen = chosen best
        }
        added[letter] = chosen
    }
}
{
    if (length($0) <= 15) print
    last = substr($0, length($0), 1)
    for (i = 1; i <= length(added[last]); i++) {
        word = $0 substr(added[last], i, 1)
        if (length(word) <= 15) print word
    }
}
