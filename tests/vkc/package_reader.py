#!/usr/bin/env python3
# A reader of exported deck packages that shares no code with vkc (Python's own ZIP and SQLite
# modules): it checks what an importer of the oldest generation relies on, and that the notes
# give back the course's lessons, texts and scores.
import hashlib, html, json, os, re, sqlite3, subprocess, sys, tempfile, zipfile

ROWS = [  # lesson, A, B, score
    ("German::Nouns", "Hund", "dog", 100),
    ("German::Nouns", "two\nlines", '<b> & "x"', 50),
    ("Other", "  spaced  ", "[sound:x.mp3]", 0),
    ("Other", "021", "\U00020000 beyond", 73),
    ("Other", "same", "same", 0),
    ("Other", "same", "same", 0),
    ("default", "unit\x1fsep", "b", 50),
]

problems = []


def need(condition, what):
    if not condition:
        problems.append(what)


def quoted(text):
    return '"' + text.replace('"', '""') + '"' if re.search('[\t\n"]', text) else text


def field_text(value):
    # Python reads the references of control characters as nothing: the two vkc writes first.
    value = value.replace("<br>", "\n").replace("&#13;", "\r").replace("&#31;", "\x1f")
    return html.unescape(value)


def first_field_without_html(value):
    # The sort field as readers take it: tags out, entities read.
    return html.unescape(re.sub(r"(?s)<.*?>", "", value))


def check(package):
    with zipfile.ZipFile(package) as archive:
        need(archive.testzip() is None, "a member fails its CRC")
        names = archive.namelist()
        need(sorted(names) == ["collection.anki2", "media"], "members %s" % names)
        need(json.loads(archive.read("media")) == {}, "the media map is not {}")
        database = archive.read("collection.anki2")
    need(database[:16] == b"SQLite format 3\0", "no SQLite database")
    need(database[18:20] == b"\x01\x01", "not in rollback-journal mode")
    folder = tempfile.mkdtemp()
    path = os.path.join(folder, "collection.anki2")
    with open(path, "wb") as out:
        out.write(database)
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    need(db.execute("PRAGMA integrity_check").fetchone()[0] == "ok", "integrity check")

    def columns(table):
        return [row[1] for row in db.execute("PRAGMA table_info(%s)" % table)]

    need(columns("col") == "id crt mod scm ver dty usn ls conf models decks dconf tags".split(),
         "col columns")
    need(columns("notes") == "id guid mid mod usn tags flds sfld csum flags data".split(),
         "notes columns")
    need(columns("cards") == ("id nid did ord mod usn type queue due ivl factor reps lapses left "
                              "odue odid flags data").split(), "cards columns")
    need(columns("revlog") and columns("graves") is not None, "revlog or graves missing")
    rows = db.execute("SELECT ver, conf, models, decks, dconf, tags FROM col").fetchall()
    need(len(rows) == 1, "col has %d rows" % len(rows))
    ver, conf, models, decks, dconf, tags = rows[0]
    need(ver == 11, "col.ver %r" % ver)
    conf, models, decks, dconf = (json.loads(conf), json.loads(models), json.loads(decks),
                                  json.loads(dconf))
    json.loads(tags)
    need(len(models) == 1, "%d note types" % len(models))
    (model_key, model), = models.items()
    need(str(model["id"]) == model_key and model["type"] == 0, "note type id or kind")
    need([f["name"] for f in model["flds"]] == ["Front", "Back"], "fields")
    need([f["ord"] for f in model["flds"]] == [0, 1], "field ords")
    need(len(model["tmpls"]) == 1 and model["tmpls"][0]["ord"] == 0, "templates")
    need("{{Front}}" in model["tmpls"][0]["qfmt"] and "{{Back}}" in model["tmpls"][0]["afmt"],
         "templates show the fields")
    need(str(model["did"]) in decks, "the note type's deck is missing")
    for key in ("css", "sortf", "latexPre", "latexPost", "req", "mod", "usn"):
        need(key in model, "the note type lacks %s" % key)
    need("1" in decks and "1" in dconf, "no default deck or options")
    folded = set()
    for key, deck in decks.items():
        need(deck["id"] == int(key) and deck["dyn"] == 0, "deck %s" % key)
        need(str(deck["conf"]) in dconf, "deck %s has no options" % key)
        need(deck["name"].casefold() not in folded, "deck name twice: %s" % deck["name"])
        folded.add(deck["name"].casefold())
    guids = set()
    read = []
    for nid, guid, mid, mod, usn, tags, flds, sfld, csum in db.execute(
            "SELECT id, guid, mid, mod, usn, tags, flds, sfld, csum FROM notes ORDER BY id"):
        need(guid and guid not in guids, "guid %r" % guid)
        guids.add(guid)
        need(str(mid) == model_key, "a note of another type")
        need(isinstance(usn, int) and isinstance(mod, int), "usn or mod not a number")
        parts = flds.split("\x1f")
        need(len(parts) == 2, "note %d has %d fields" % (nid, len(parts)))
        first = first_field_without_html(parts[0])
        need(str(sfld) == first or (isinstance(sfld, int) and first.lstrip("0") == str(sfld)),
             "sfld %r of %r" % (sfld, first))
        need(csum == int(hashlib.sha1(first.encode()).hexdigest()[:8], 16), "csum of %r" % first)
        need(tags == "" or (tags.startswith(" ") and tags.endswith(" ")), "tags %r" % tags)
        cards = db.execute("SELECT did, ord, type, queue, ivl, factor, odid FROM cards "
                           "WHERE nid = ?", (nid,)).fetchall()
        need(len(cards) == 1, "note %d has %d cards" % (nid, len(cards)))
        did, ord_, kind, queue, ivl, factor, odid = cards[0]
        need(str(did) in decks and ord_ == 0 and odid == 0, "card of note %d" % nid)
        need(kind != 2 or (queue == 2 and ivl > 0 and factor >= 1300), "review card %d" % nid)
        score = 0 if kind == 0 else 100 if ivl >= 21 else 50
        tagged = re.search(r" varnok-score:(-?\d+) ", tags)
        if tagged:
            score = int(tagged.group(1))
        if len(parts) == 2:
            read.append((decks[str(did)]["name"], field_text(parts[0]), field_text(parts[1]),
                         score))
    need(read == ROWS, "the notes give\n%s\ninstead of\n%s" % (read, ROWS))


def main():
    vkc = sys.argv[1]
    folder = tempfile.mkdtemp()
    words = os.path.join(folder, "words.txt")
    with open(words, "w", encoding="utf-8", newline="") as out:
        out.write("#separator:tab\n#columns:A\tB\tLesson\tScore\n")
        for lesson, a, b, score in ROWS:
            out.write("\t".join([quoted(a), quoted(b), lesson, str(score)]) + "\n")
    course = os.path.join(folder, "course.vkc")
    package = os.path.join(folder, "course.apkg")
    subprocess.run([vkc, "import", course, words, "--duplicates", "add"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run([vkc, "export", course, "--output", package], check=True)
    check(package)
    piped = os.path.join(folder, "piped.apkg")
    with open(piped, "wb") as out:
        subprocess.run([vkc, "export", course, "--format", "apkg"], check=True, stdout=out)
    check(piped)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


sys.exit(main())
