-- The statements that only SQL Server gets.

-- name: read_uncommitted
SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED;

-- name: isolation_level
-- 1 is READ UNCOMMITTED. Every login may see its own session.
SELECT transaction_isolation_level AS level FROM sys.dm_exec_sessions WHERE session_id = @@SPID;

-- name: column_widths
-- The text columns that smsbot writes, which a shop's own schema may have narrower than ours, in the schema
-- that our unqualified names find first. Which parameter is cut to which column each statement declares.
SELECT TABLE_NAME AS table_name, COLUMN_NAME AS column_name, DATA_TYPE AS data_type,
       CHARACTER_MAXIMUM_LENGTH AS width
FROM INFORMATION_SCHEMA.COLUMNS
WHERE TABLE_SCHEMA = SCHEMA_NAME()
  AND TABLE_NAME IN ('t_ms_send', 't_ms_marker', 't_ms_parm', 't_sys_parm', 't_ms_comm_used')
  AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL;

-- The database's collation compares the names. Every table has a column.
-- fragment: has_table(tbl) = EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS AS c WHERE c.TABLE_NAME = tbl)
-- fragment: has_column(w) = EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.COLUMNS AS c WHERE c.TABLE_NAME = w.table_name AND c.COLUMN_NAME = w.column_name)

-- name: generated_key
-- In the INSERT's own batch: a prepared INSERT has a scope of its own, and @@IDENTITY would also take a key
-- that a trigger made.
SELECT SCOPE_IDENTITY() AS generated_key;

-- name: server_answers
-- Tells a lost connection from a statement that failed for a reason of its own.
SELECT 1 AS answer;

-- name: server_time
SELECT GETDATE() AS server_time;

-- name: copy_on_other_computer
-- A login sees other connections only with the VIEW SERVER STATE permission. DB_NAME() is the connection's own
-- database, which is also where a login's default database took us when Database was left blank.
SELECT RTRIM(hostname) AS host
FROM master.dbo.sysprocesses
WHERE dbid = DB_ID(DB_NAME()) AND program_name = :key_word AND hostname <> :computer;

-- name: copies_on_this_computer
SELECT COUNT(DISTINCT spid) AS copies
FROM master.dbo.sysprocesses
WHERE dbid = DB_ID(DB_NAME()) AND program_name = :key_word AND hostname = :computer;

-- Sums of decimals are exact as they stand.
-- fragment: exact_sum(x) = SUM(x)
