-- Creates the tables and indexes that a database lacks, and leaves those it has as they are, so that it can be
-- run on the database of a shop that already works with it. Keep it in step with ../sqlserver/schema.sql.
-- Times are local, as 'yyyy-mm-dd hh:mm:ss'. sms_flag becomes '1' when smsbot has handled the row.

-- The point-of-sale system's tables. smsbot writes only sms_flag and t_sys_parm.

CREATE TABLE IF NOT EXISTS t_sys_parm (
    parm_id    TEXT NOT NULL PRIMARY KEY,
    parm_name  TEXT,
    parm_value TEXT
);

CREATE TABLE IF NOT EXISTS t_sys_retail_parm (
    parm_id    TEXT NOT NULL PRIMARY KEY,
    parm_value TEXT
);

CREATE TABLE IF NOT EXISTS t_bd_branch_info (
    branch_no   TEXT NOT NULL PRIMARY KEY,
    branch_name TEXT,
    is_local    TEXT DEFAULT '0'
);

CREATE TABLE IF NOT EXISTS t_rm_vip_info (
    cust_no      TEXT NOT NULL PRIMARY KEY,
    cust_name    TEXT,
    mobile       TEXT,
    birthday     TEXT, -- 'yyyy-mm-dd'; no date, since a lunar birthday can be 02-30
    bth_flag     TEXT DEFAULT '公历',
    points       DECIMAL(18, 4) DEFAULT 0,
    balance_text TEXT, -- NULL without a card
    card_kind    TEXT,
    status       TEXT,
    oper_time    DATETIME DEFAULT (datetime('now', 'localtime')),
    sms_flag     TEXT NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_vip_info_due ON t_rm_vip_info (oper_time) WHERE sms_flag = '0';

CREATE TABLE IF NOT EXISTS t_rm_vip_upgrade (
    flow_no    TEXT NOT NULL PRIMARY KEY,
    cust_no    TEXT,
    level_name TEXT,
    oper_time  DATETIME DEFAULT (datetime('now', 'localtime')),
    sms_flag   TEXT NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_vip_upgrade_due ON t_rm_vip_upgrade (oper_time) WHERE sms_flag = '0';

CREATE TABLE IF NOT EXISTS t_rm_card_save (
    flow_id   INTEGER PRIMARY KEY,
    branch_no TEXT,
    cust_no   TEXT,
    amount    DECIMAL(18, 4) DEFAULT 0,
    oper_time DATETIME DEFAULT (datetime('now', 'localtime')),
    sms_flag  TEXT NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_card_save_due ON t_rm_card_save (oper_time) WHERE sms_flag = '0';
CREATE INDEX IF NOT EXISTS ix_card_save_time ON t_rm_card_save (oper_time);

CREATE TABLE IF NOT EXISTS t_rm_card_pay (
    flow_no   TEXT NOT NULL PRIMARY KEY,
    branch_no TEXT,
    cust_no   TEXT,
    sale_id   INTEGER,
    amount    DECIMAL(18, 4) DEFAULT 0,
    oper_time DATETIME DEFAULT (datetime('now', 'localtime')),
    sms_flag  TEXT NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_card_pay_due ON t_rm_card_pay (oper_time) WHERE sms_flag = '0';
CREATE INDEX IF NOT EXISTS ix_card_pay_time ON t_rm_card_pay (oper_time);
CREATE INDEX IF NOT EXISTS ix_card_pay_sale ON t_rm_card_pay (sale_id);

CREATE TABLE IF NOT EXISTS t_rm_point_use (
    flow_no     TEXT NOT NULL PRIMARY KEY,
    cust_no     TEXT,
    kind        TEXT, -- '3' gifts, '6' stored value, 'F' cash
    points_used DECIMAL(18, 4) DEFAULT 0,
    points_left DECIMAL(18, 4) DEFAULT 0,
    amount      DECIMAL(18, 4) DEFAULT 0,
    oper_time   DATETIME DEFAULT (datetime('now', 'localtime')),
    sms_flag    TEXT NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_point_use_due ON t_rm_point_use (kind, oper_time) WHERE sms_flag = '0';

CREATE TABLE IF NOT EXISTS t_rm_sale (
    flow_id   INTEGER PRIMARY KEY,
    branch_no TEXT,
    cust_no   TEXT, -- NULL for most sales, whose sms_flag stays '0' for ever
    amount    DECIMAL(18, 4) DEFAULT 0,
    points    DECIMAL(18, 4) DEFAULT 0,
    free_amt  DECIMAL(18, 4) DEFAULT 0,
    cut_amt   DECIMAL(18, 4) DEFAULT 0,
    other_amt DECIMAL(18, 4) DEFAULT 0,
    oper_time DATETIME DEFAULT (datetime('now', 'localtime')),
    sms_flag  TEXT NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_sale_due ON t_rm_sale (oper_time) WHERE sms_flag = '0' AND cust_no > '';
CREATE INDEX IF NOT EXISTS ix_sale_time ON t_rm_sale (oper_time);
CREATE INDEX IF NOT EXISTS ix_sale_member ON t_rm_sale (cust_no, oper_time) WHERE cust_no IS NOT NULL;

CREATE TABLE IF NOT EXISTS t_rm_booking (
    book_no     TEXT NOT NULL PRIMARY KEY,
    kind        TEXT, -- 'pt' table, 'yh' banquet
    cust_no     TEXT,
    guest_name  TEXT,
    mobile      TEXT,
    table_name  TEXT,
    arrive_time DATETIME
);
CREATE INDEX IF NOT EXISTS ix_booking_due ON t_rm_booking (kind, arrive_time);
CREATE INDEX IF NOT EXISTS ix_booking_member ON t_rm_booking (cust_no, arrive_time);

CREATE TABLE IF NOT EXISTS t_ht_booking (
    flow_no   TEXT NOT NULL PRIMARY KEY,
    branch_no TEXT,
    book_no   TEXT,
    sms_flag  TEXT NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_ht_booking_due ON t_ht_booking (branch_no, flow_no) WHERE sms_flag = '0';

CREATE TABLE IF NOT EXISTS t_ht_contact (
    book_no   TEXT NOT NULL,
    kind      TEXT NOT NULL, -- 'G', 'Y' or 'O' (other), by the first letter of book_no
    mobile    TEXT,
    room_type TEXT,
    detail    TEXT,
    PRIMARY KEY (book_no, kind)
);

CREATE TABLE IF NOT EXISTS t_ht_charge (
    flow_no   TEXT NOT NULL PRIMARY KEY,
    branch_no TEXT,
    ref_no    TEXT,
    mobile    TEXT,
    detail    TEXT,
    amount    DECIMAL(18, 4) DEFAULT 0,
    sms_flag  TEXT NOT NULL DEFAULT '0'
);
CREATE INDEX IF NOT EXISTS ix_ht_charge_due ON t_ht_charge (branch_no, flow_no) WHERE sms_flag = '0';

-- smsbot's own tables.

CREATE TABLE IF NOT EXISTS t_ms_parm (
    parm_id    TEXT NOT NULL PRIMARY KEY,
    parm_name  TEXT,
    parm_value TEXT
);
INSERT OR IGNORE INTO t_ms_parm (parm_id, parm_name, parm_value) VALUES ('auto_time', 'auto_time', '1');

-- The history, and the queue that other systems fill. AUTOINCREMENT: the history page may still show a row
-- that has been deleted, and its number must not come to mean another message.
CREATE TABLE IF NOT EXISTS t_ms_send (
    flow_id     INTEGER PRIMARY KEY AUTOINCREMENT,
    source      TEXT NOT NULL DEFAULT 'queue', -- or the settings key of the job that wrote the row
    mess        TEXT,
    group_no    TEXT,
    cust_no     TEXT,
    mobile      TEXT,
    memo        TEXT,
    detail      TEXT,
    region      TEXT NOT NULL DEFAULT '0', -- '1' once sent
    send_date   DATETIME NOT NULL DEFAULT (datetime('now', 'localtime')),
    error       TEXT,
    choose_item TEXT DEFAULT '0',
    failures    INTEGER NOT NULL DEFAULT 0, -- failed attempts to send this row
    in_doubt    TEXT NOT NULL DEFAULT '0', -- '1' when an attempt got no answer and may have gone out
    unsendable  TEXT NOT NULL DEFAULT '0' -- '1' when the row cannot go out as it stands, and is no longer due
);
-- Only the rows that are due, however many have been settled.
CREATE INDEX IF NOT EXISTS ix_send_queue ON t_ms_send (send_date)
WHERE source = 'queue' AND region <> '1' AND in_doubt = '0' AND unsendable = '0';
CREATE INDEX IF NOT EXISTS ix_send_booking ON t_ms_send (cust_no) WHERE source IN ('book_pt', 'book_yh');
CREATE INDEX IF NOT EXISTS ix_send_date ON t_ms_send (send_date);

-- Who has been told what. kind is the job's settings key; period is a year, a day or a threshold.
CREATE TABLE IF NOT EXISTS t_ms_marker (
    kind     TEXT NOT NULL,
    cust_no  TEXT NOT NULL DEFAULT '',
    period   TEXT NOT NULL DEFAULT '',
    stock_no TEXT,
    PRIMARY KEY (kind, period, cust_no)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS t_ms_comm_used (
    id           INTEGER PRIMARY KEY,
    mess_title   TEXT,
    mess_content TEXT,
    mess_type    TEXT
);
