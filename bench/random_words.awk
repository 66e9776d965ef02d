# WORDS random words of 15 letters, drawn from the 32 lower-case letters that
# have a letter code (Windows-1250 bytes), the same every run:
# awk -v WORDS=232000 -f random_words.awk
BEGIN {
    srand(7)
    letters = "abcdefghijklmnoprstuwyz\xb9\xe6\xea\xb3\xf1\xf3\x9c\xbf\x9f"
    for (word = 0; word < WORDS; word++) {
        text = ""
        for (i = 0; i < 15; i++) text = text substr(letters, int(rand() * length(letters)) + 1, 1)
        print text
    }
}
