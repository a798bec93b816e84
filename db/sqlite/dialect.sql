-- The statements that only SQLite gets.

-- name: use_write_ahead_log
-- Readers and the writer do not wait for each other.
PRAGMA journal_mode = WAL;

-- name: sync_every_commit
-- A power cut must not take back the record of a message that has gone out.
PRAGMA synchronous = FULL;

-- name: last_generated_key
SELECT last_insert_rowid() AS generated_key;

-- name: begin
BEGIN IMMEDIATE;

-- name: commit
COMMIT;

-- name: server_time
SELECT datetime('now', 'localtime') AS server_time;

-- A fraction is held as a double, so a sum of money is taken over whole ten-thousandths, which add up exactly.
-- fragment: exact_sum(x) = SUM(ROUND(x * 10000, 0)) / 10000.0
