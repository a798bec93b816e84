-- The statements that only SQLite gets.

-- SQLite compares names without regard to the case of ASCII letters.
-- fragment: has_table(tbl) = EXISTS (SELECT 1 FROM sqlite_schema AS s WHERE s.type IN ('table', 'view') AND s.name = tbl COLLATE NOCASE)
-- fragment: has_column(w) = EXISTS (SELECT 1 FROM pragma_table_info(w.table_name) AS c WHERE c.name = w.column_name COLLATE NOCASE)

-- name: use_write_ahead_log
-- Readers and the writer do not wait for each other.
PRAGMA journal_mode = WAL;

-- name: sync_every_commit
-- A power cut must not take back the record of a message that has gone out.
PRAGMA synchronous = FULL;

-- name: generated_key
SELECT last_insert_rowid() AS generated_key;

-- name: begin
BEGIN IMMEDIATE;

-- name: commit
COMMIT;

-- name: server_time
SELECT datetime('now', 'localtime') AS server_time;

-- A fraction is held as a double, so a sum of money is taken over whole ten-thousandths, which add up exactly.
-- fragment: exact_sum(x) = SUM(ROUND(x * 10000, 0)) / 10000.0
