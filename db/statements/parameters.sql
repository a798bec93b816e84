-- name: get_mess_parm
SELECT parm_value FROM t_ms_parm WHERE parm_id = :key;

-- name: all_mess_parms
-- A tick reads every setting at once, since each job asks again for the ones that it shares.
SELECT parm_id, parm_value FROM t_ms_parm;

-- name: update_mess_parm
-- writes t_ms_parm: parm_value = :value
UPDATE t_ms_parm SET parm_value = :value WHERE parm_id = :key;

-- name: insert_mess_parm
-- writes t_ms_parm: parm_value = :value
INSERT INTO t_ms_parm (parm_id, parm_name, parm_value) VALUES (:key, :key, :value);

-- name: get_sys_parm
SELECT parm_value FROM t_sys_parm WHERE parm_id = :key;

-- name: get_retail_sys_parm
SELECT parm_value FROM t_sys_parm WHERE parm_id = :key
UNION ALL
SELECT parm_value FROM t_sys_retail_parm
WHERE parm_id = :key AND NOT EXISTS (SELECT 1 FROM t_sys_parm WHERE parm_id = :key);

-- name: get_gateway_account
SELECT (SELECT parm_value FROM t_sys_parm WHERE parm_id = 'mess_supplier') AS mess_supplier,
       (SELECT parm_value FROM t_sys_parm WHERE parm_id = 'link_net_ref') AS link_net_ref,
       (SELECT parm_value FROM t_sys_parm WHERE parm_id = 'link_net_id') AS link_net_id,
       (SELECT parm_value FROM t_sys_parm WHERE parm_id = 'link_net_user') AS link_net_user,
       (SELECT parm_value FROM t_sys_parm WHERE parm_id = 'link_net_pass') AS link_net_pass;

-- name: update_sys_parm
-- writes t_sys_parm: parm_value = :value
UPDATE t_sys_parm SET parm_value = :value WHERE parm_id = :key;

-- name: insert_sys_parm
-- writes t_sys_parm: parm_value = :value
INSERT INTO t_sys_parm (parm_id, parm_name, parm_value) VALUES (:key, :key, :value);

-- name: local_branch
SELECT branch_no FROM t_bd_branch_info WHERE is_local = '1' ORDER BY branch_no;

-- name: booking_switch
SELECT parm_value FROM t_sys_parm WHERE parm_id = 'book_sms';
