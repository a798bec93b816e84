-- The statements that only SQLite gets.

-- name: missing_tables
-- Asked before anything in or beside the file changes: a file without these is no shop's database.
SELECT wanted.column1 AS name
FROM (VALUES ('t_sys_parm'), ('t_sys_retail_parm'), ('t_bd_branch_info'), ('t_rm_vip_info'), ('t_rm_vip_upgrade'),
             ('t_rm_card_save'), ('t_rm_card_pay'), ('t_rm_point_use'), ('t_rm_sale'), ('t_rm_booking'),
             ('t_ht_booking'), ('t_ht_contact'), ('t_ht_charge'),
             ('t_ms_parm'), ('t_ms_send'), ('t_ms_marker'), ('t_ms_comm_used')) AS wanted
WHERE wanted.column1 NOT IN (SELECT name FROM sqlite_schema WHERE type IN ('table', 'view'));

-- name: use_write_ahead_log
-- Readers and the writer do not wait for each other.
PRAGMA journal_mode = WAL;

-- name: sync_every_commit
-- A power cut must not take back the record of a message that has gone out.
PRAGMA synchronous = FULL;

-- name: sync_at_checkpoints
-- For a commit that need only outlive the program: a power cut may take it back.
PRAGMA synchronous = NORMAL;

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
