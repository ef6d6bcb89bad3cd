/*
 * Holds the CREATE statements of an export's database as constants. The tables are run before any
 * row goes in and the indexes after the last one, each array from first to last. The INSERT
 * statements name no columns and fill them by position, so a column added, dropped or moved here
 * needs the same change there.
 */
#pragma once
// The tables and indexes of an exported package's database, column for column as readers of the
// oldest generation expect them, in the order they are made.

#include <string_view>

struct ExportSchemaObject {
    // The same four texts SQLite keeps of each object in its own schema table, where the third is
    // called tbl_name. They view string literals, so they hold for the whole run.
    std::string_view type, name, table, sql;
};

// The column sfld is declared integer though it takes the sort text: by SQLite's column affinity
// "42" is stored as the number 42, while "cat" stays text. Where id is the integer primary key it
// is the rowid itself, so a repeated id makes the insert fail.
inline constexpr ExportSchemaObject ExportTables[] = {
    {"table", "col", "col",
     "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, "
     "scm integer not null, ver integer not null, dty integer not null, usn integer not null, "
     "ls integer not null, conf text not null, models text not null, decks text not null, "
     "dconf text not null, tags text not null)"},
    {"table", "notes", "notes",
     "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, "
     "mod integer not null, usn integer not null, tags text not null, flds text not null, "
     "sfld integer not null, csum integer not null, flags integer not null, data text not null)"},
    {"table", "cards", "cards",
     "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, "
     "ord integer not null, mod integer not null, usn integer not null, type integer not null, "
     "queue integer not null, due integer not null, ivl integer not null, factor integer not "
     "null, reps integer not null, lapses integer not null, left integer not null, odue integer "
     "not null, odid integer not null, flags integer not null, data text not null)"},
    {"table", "revlog", "revlog",
     "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, "
     "ease integer not null, ivl integer not null, lastIvl integer not null, factor integer not "
     "null, time integer not null, type integer not null)"},
    {"table", "graves", "graves",
     "CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null)"},
};

// Each made once the rows are in: building an index whole is faster than keeping it up to date.
inline constexpr ExportSchemaObject ExportIndexes[] = {
    {"index", "ix_notes_usn", "notes", "CREATE INDEX ix_notes_usn on notes (usn)"},
    {"index", "ix_cards_usn", "cards", "CREATE INDEX ix_cards_usn on cards (usn)"},
    {"index", "ix_revlog_usn", "revlog", "CREATE INDEX ix_revlog_usn on revlog (usn)"},
    {"index", "ix_cards_nid", "cards", "CREATE INDEX ix_cards_nid on cards (nid)"},
    {"index", "ix_cards_sched", "cards", "CREATE INDEX ix_cards_sched on cards (did, queue, due)"},
    {"index", "ix_revlog_cid", "revlog", "CREATE INDEX ix_revlog_cid on revlog (cid)"},
    {"index", "ix_notes_csum", "notes", "CREATE INDEX ix_notes_csum on notes (csum)"},
};
