-- Creates the tables that a database lacks, each with its indexes, and leaves those it has as they are, so that it
-- can be run on the database of a shop that already works. SQL Server 2008 R2 and later. Keep it in step with ../sqlite/schema.sql.
-- Plain ASCII, so that sqlcmd reads it alike in every code page: a Chinese text is spelt with NCHAR.
-- Times are local. sms_flag becomes '1' when smsbot has handled the row.
-- No index is filtered: a till whose connection lacks the ANSI options could not write to the table.

-- The point-of-sale system's tables. smsbot writes only sms_flag and t_sys_parm.

IF OBJECT_ID(N't_sys_parm', N'U') IS NULL
BEGIN
    CREATE TABLE t_sys_parm (
        parm_id    NVARCHAR(50) NOT NULL PRIMARY KEY,
        parm_name  NVARCHAR(100) NULL,
        parm_value NVARCHAR(2000) NULL
    );
END;

IF OBJECT_ID(N't_sys_retail_parm', N'U') IS NULL
BEGIN
    CREATE TABLE t_sys_retail_parm (
        parm_id    NVARCHAR(50) NOT NULL PRIMARY KEY,
        parm_value NVARCHAR(2000) NULL
    );
END;

IF OBJECT_ID(N't_bd_branch_info', N'U') IS NULL
BEGIN
    CREATE TABLE t_bd_branch_info (
        branch_no   NVARCHAR(50) NOT NULL PRIMARY KEY,
        branch_name NVARCHAR(100) NULL,
        is_local    NVARCHAR(1) NULL DEFAULT '0'
    );
END;

IF OBJECT_ID(N't_rm_vip_info', N'U') IS NULL
BEGIN
    CREATE TABLE t_rm_vip_info (
        cust_no      NVARCHAR(50) NOT NULL PRIMARY KEY,
        cust_name    NVARCHAR(100) NULL,
        mobile       NVARCHAR(100) NULL,
        birthday     NVARCHAR(10) NULL, -- 'yyyy-mm-dd'; no date, since a lunar birthday can be 02-30
        -- U+516C U+5386, the solar calendar. Neither CONCAT, which came with SQL Server 2012, nor a "+", which the
        -- T-SQL check takes in no DEFAULT.
        bth_flag     NVARCHAR(2) NULL DEFAULT (REPLACE(REPLACE(N'ab', N'a', NCHAR(20844)), N'b', NCHAR(21382))),
        points       DECIMAL(18, 4) NULL DEFAULT 0,
        balance_text NVARCHAR(200) NULL, -- NULL without a card
        card_kind    NVARCHAR(10) NULL,
        status       NVARCHAR(10) NULL,
        oper_time    DATETIME NULL DEFAULT GETDATE(),
        sms_flag     NVARCHAR(1) NOT NULL DEFAULT '0'
    );
    CREATE INDEX ix_vip_info_due ON t_rm_vip_info (sms_flag, oper_time);
END;

IF OBJECT_ID(N't_rm_vip_upgrade', N'U') IS NULL
BEGIN
    CREATE TABLE t_rm_vip_upgrade (
        flow_no    NVARCHAR(50) NOT NULL PRIMARY KEY,
        cust_no    NVARCHAR(50) NULL,
        level_name NVARCHAR(100) NULL,
        oper_time  DATETIME NULL DEFAULT GETDATE(),
        sms_flag   NVARCHAR(1) NOT NULL DEFAULT '0'
    );
    CREATE INDEX ix_vip_upgrade_due ON t_rm_vip_upgrade (sms_flag, oper_time);
END;

IF OBJECT_ID(N't_rm_card_save', N'U') IS NULL
BEGIN
    CREATE TABLE t_rm_card_save (
        flow_id   BIGINT IDENTITY (1, 1) NOT NULL PRIMARY KEY,
        branch_no NVARCHAR(50) NULL,
        cust_no   NVARCHAR(50) NULL,
        amount    DECIMAL(18, 4) NULL DEFAULT 0,
        oper_time DATETIME NULL DEFAULT GETDATE(),
        sms_flag  NVARCHAR(1) NOT NULL DEFAULT '0'
    );
    CREATE INDEX ix_card_save_due ON t_rm_card_save (sms_flag, oper_time);
    CREATE INDEX ix_card_save_time ON t_rm_card_save (oper_time);
END;

IF OBJECT_ID(N't_rm_card_pay', N'U') IS NULL
BEGIN
    CREATE TABLE t_rm_card_pay (
        flow_no   NVARCHAR(50) NOT NULL PRIMARY KEY,
        branch_no NVARCHAR(50) NULL,
        cust_no   NVARCHAR(50) NULL,
        sale_id   BIGINT NULL,
        amount    DECIMAL(18, 4) NULL DEFAULT 0,
        oper_time DATETIME NULL DEFAULT GETDATE(),
        sms_flag  NVARCHAR(1) NOT NULL DEFAULT '0'
    );
    CREATE INDEX ix_card_pay_due ON t_rm_card_pay (sms_flag, oper_time);
    CREATE INDEX ix_card_pay_time ON t_rm_card_pay (oper_time);
    CREATE INDEX ix_card_pay_sale ON t_rm_card_pay (sale_id);
END;

IF OBJECT_ID(N't_rm_point_use', N'U') IS NULL
BEGIN
    CREATE TABLE t_rm_point_use (
        flow_no     NVARCHAR(50) NOT NULL PRIMARY KEY,
        cust_no     NVARCHAR(50) NULL,
        kind        NVARCHAR(1) NULL, -- '3' gifts, '6' stored value, 'F' cash
        points_used DECIMAL(18, 4) NULL DEFAULT 0,
        points_left DECIMAL(18, 4) NULL DEFAULT 0,
        amount      DECIMAL(18, 4) NULL DEFAULT 0,
        oper_time   DATETIME NULL DEFAULT GETDATE(),
        sms_flag    NVARCHAR(1) NOT NULL DEFAULT '0'
    );
    CREATE INDEX ix_point_use_due ON t_rm_point_use (sms_flag, kind, oper_time);
END;

IF OBJECT_ID(N't_rm_sale', N'U') IS NULL
BEGIN
    CREATE TABLE t_rm_sale (
        flow_id   BIGINT IDENTITY (1, 1) NOT NULL PRIMARY KEY,
        branch_no NVARCHAR(50) NULL,
        cust_no   NVARCHAR(50) NULL, -- NULL for most sales, whose sms_flag stays '0' for ever
        amount    DECIMAL(18, 4) NULL DEFAULT 0,
        points    DECIMAL(18, 4) NULL DEFAULT 0,
        free_amt  DECIMAL(18, 4) NULL DEFAULT 0,
        cut_amt   DECIMAL(18, 4) NULL DEFAULT 0,
        other_amt DECIMAL(18, 4) NULL DEFAULT 0,
        oper_time DATETIME NULL DEFAULT GETDATE(),
        sms_flag  NVARCHAR(1) NOT NULL DEFAULT '0'
    );
    CREATE INDEX ix_sale_due ON t_rm_sale (sms_flag, cust_no, oper_time);
    CREATE INDEX ix_sale_time ON t_rm_sale (oper_time);
    CREATE INDEX ix_sale_member ON t_rm_sale (cust_no, oper_time);
END;

IF OBJECT_ID(N't_rm_booking', N'U') IS NULL
BEGIN
    CREATE TABLE t_rm_booking (
        book_no     NVARCHAR(50) NOT NULL PRIMARY KEY,
        kind        NVARCHAR(2) NULL, -- 'pt' table, 'yh' banquet
        cust_no     NVARCHAR(50) NULL,
        guest_name  NVARCHAR(100) NULL,
        mobile      NVARCHAR(100) NULL,
        table_name  NVARCHAR(100) NULL,
        arrive_time DATETIME NULL
    );
    CREATE INDEX ix_booking_due ON t_rm_booking (kind, arrive_time);
    CREATE INDEX ix_booking_member ON t_rm_booking (cust_no, arrive_time);
END;

IF OBJECT_ID(N't_ht_booking', N'U') IS NULL
BEGIN
    CREATE TABLE t_ht_booking (
        flow_no   NVARCHAR(50) NOT NULL PRIMARY KEY,
        branch_no NVARCHAR(50) NULL,
        book_no   NVARCHAR(50) NULL,
        sms_flag  NVARCHAR(1) NOT NULL DEFAULT '0'
    );
    CREATE INDEX ix_ht_booking_due ON t_ht_booking (sms_flag, branch_no);
END;

IF OBJECT_ID(N't_ht_contact', N'U') IS NULL
BEGIN
    CREATE TABLE t_ht_contact (
        book_no   NVARCHAR(50) NOT NULL,
        kind      NVARCHAR(1) NOT NULL, -- 'G', 'Y' or 'O' (other), by the first letter of book_no
        mobile    NVARCHAR(100) NULL,
        room_type NVARCHAR(100) NULL,
        detail    NVARCHAR(500) NULL,
        PRIMARY KEY (book_no, kind)
    );
END;

IF OBJECT_ID(N't_ht_charge', N'U') IS NULL
BEGIN
    CREATE TABLE t_ht_charge (
        flow_no   NVARCHAR(50) NOT NULL PRIMARY KEY,
        branch_no NVARCHAR(50) NULL,
        ref_no    NVARCHAR(50) NULL,
        mobile    NVARCHAR(100) NULL,
        detail    NVARCHAR(500) NULL,
        amount    DECIMAL(18, 4) NULL DEFAULT 0,
        sms_flag  NVARCHAR(1) NOT NULL DEFAULT '0'
    );
    CREATE INDEX ix_ht_charge_due ON t_ht_charge (sms_flag, branch_no);
END;

-- smsbot's own tables.

IF OBJECT_ID(N't_ms_parm', N'U') IS NULL
BEGIN
    CREATE TABLE t_ms_parm (
        parm_id    NVARCHAR(50) NOT NULL PRIMARY KEY,
        parm_name  NVARCHAR(100) NULL,
        parm_value NVARCHAR(2000) NULL
    );
    INSERT INTO t_ms_parm (parm_id, parm_name, parm_value) VALUES (N'auto_time', N'auto_time', N'1');
END;

-- The history, and the queue that other systems fill. Every column is at least as wide as its sources: a
-- message that has gone out must always fit into its record.
IF OBJECT_ID(N't_ms_send', N'U') IS NULL
BEGIN
    CREATE TABLE t_ms_send (
        flow_id     BIGINT IDENTITY (1, 1) NOT NULL PRIMARY KEY,
        source      NVARCHAR(50) NOT NULL DEFAULT 'queue', -- or the settings key of the job that wrote the row
        mess        NVARCHAR(MAX) NULL,
        group_no    NVARCHAR(10) NULL,
        cust_no     NVARCHAR(50) NULL,
        mobile      NVARCHAR(2000) NULL,
        memo        NVARCHAR(200) NULL,
        detail      NVARCHAR(500) NULL,
        region      NVARCHAR(1) NOT NULL DEFAULT '0', -- '1' once sent
        send_date   DATETIME NOT NULL DEFAULT GETDATE(),
        error       NVARCHAR(500) NULL,
        choose_item NVARCHAR(1) NULL DEFAULT '0',
        failures    INT NOT NULL DEFAULT 0, -- failed attempts to send this row
        in_doubt    NVARCHAR(1) NOT NULL DEFAULT '0', -- '1' when an attempt got no answer and may have gone out
        unsendable  NVARCHAR(1) NOT NULL DEFAULT '0' -- '1' when the row cannot go out as it stands, and is no longer due
    );
    CREATE INDEX ix_send_queue ON t_ms_send (source, region, send_date);
    CREATE INDEX ix_send_booking ON t_ms_send (cust_no, source);
    CREATE INDEX ix_send_date ON t_ms_send (send_date);
END;

-- Who has been told what. kind is the job's settings key; period is a year, a day or a threshold.
IF OBJECT_ID(N't_ms_marker', N'U') IS NULL
BEGIN
    CREATE TABLE t_ms_marker (
        kind     NVARCHAR(50) NOT NULL,
        cust_no  NVARCHAR(50) NOT NULL DEFAULT '',
        period   NVARCHAR(300) NOT NULL DEFAULT '',
        stock_no NVARCHAR(2000) NULL,
        PRIMARY KEY (kind, period, cust_no)
    );
END;

IF OBJECT_ID(N't_ms_comm_used', N'U') IS NULL
BEGIN
    CREATE TABLE t_ms_comm_used (
        id           BIGINT IDENTITY (1, 1) NOT NULL PRIMARY KEY,
        mess_title   NVARCHAR(100) NULL,
        mess_content NVARCHAR(1000) NULL,
        mess_type    NVARCHAR(20) NULL
    );
END;
