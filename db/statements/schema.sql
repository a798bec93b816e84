-- What smsbot needs of a shop's database, asked when it connects and before anything in or beside the database
-- changes. The engine compares the names, as it does in every other statement.

-- name: missing_tables
-- The tables that the edition reads or writes. :database_kind is restaurant, hotel or retail; the other editions
-- use only those of every edition.
SELECT wanted.name
FROM (SELECT 1 AS place, 't_sys_parm' AS name, '' AS used_by
      UNION ALL SELECT 2, 't_sys_retail_parm', 'retail'
      UNION ALL SELECT 3, 't_bd_branch_info', 'restaurant'
      UNION ALL SELECT 4, 't_rm_vip_info', 'restaurant'
      UNION ALL SELECT 5, 't_rm_vip_upgrade', 'restaurant'
      UNION ALL SELECT 6, 't_rm_card_save', 'restaurant'
      UNION ALL SELECT 7, 't_rm_card_pay', 'restaurant'
      UNION ALL SELECT 8, 't_rm_point_use', 'restaurant'
      UNION ALL SELECT 9, 't_rm_sale', 'restaurant'
      UNION ALL SELECT 10, 't_rm_booking', 'restaurant'
      UNION ALL SELECT 11, 't_ht_booking', 'hotel'
      UNION ALL SELECT 12, 't_ht_contact', 'hotel'
      UNION ALL SELECT 13, 't_ht_charge', 'hotel'
      UNION ALL SELECT 14, 't_ms_parm', ''
      UNION ALL SELECT 15, 't_ms_send', ''
      UNION ALL SELECT 17, 't_ms_marker', ''
      UNION ALL SELECT 18, 't_ms_comm_used', '') AS wanted
WHERE wanted.used_by IN ('', :database_kind) AND NOT has_table(wanted.name)
ORDER BY wanted.place;

-- name: missing_columns
-- Those of smsbot's own tables, which an older version may have made with fewer.
SELECT wanted.table_name, wanted.column_name
FROM (SELECT 1 AS place, 't_ms_parm' AS table_name, 'parm_id' AS column_name
      UNION ALL SELECT 2, 't_ms_parm', 'parm_name'
      UNION ALL SELECT 3, 't_ms_parm', 'parm_value'
      UNION ALL SELECT 4, 't_ms_send', 'flow_id'
      UNION ALL SELECT 5, 't_ms_send', 'source'
      UNION ALL SELECT 6, 't_ms_send', 'mess'
      UNION ALL SELECT 7, 't_ms_send', 'group_no'
      UNION ALL SELECT 8, 't_ms_send', 'cust_no'
      UNION ALL SELECT 9, 't_ms_send', 'mobile'
      UNION ALL SELECT 10, 't_ms_send', 'memo'
      UNION ALL SELECT 11, 't_ms_send', 'detail'
      UNION ALL SELECT 12, 't_ms_send', 'region'
      UNION ALL SELECT 13, 't_ms_send', 'send_date'
      UNION ALL SELECT 14, 't_ms_send', 'error'
      UNION ALL SELECT 15, 't_ms_send', 'choose_item'
      UNION ALL SELECT 16, 't_ms_send', 'failures'
      UNION ALL SELECT 17, 't_ms_send', 'in_doubt'
      UNION ALL SELECT 18, 't_ms_send', 'unsendable'
      UNION ALL SELECT 19, 't_ms_marker', 'kind'
      UNION ALL SELECT 20, 't_ms_marker', 'cust_no'
      UNION ALL SELECT 21, 't_ms_marker', 'period'
      UNION ALL SELECT 22, 't_ms_marker', 'stock_no'
      UNION ALL SELECT 23, 't_ms_comm_used', 'id'
      UNION ALL SELECT 24, 't_ms_comm_used', 'mess_title'
      UNION ALL SELECT 25, 't_ms_comm_used', 'mess_content'
      UNION ALL SELECT 26, 't_ms_comm_used', 'mess_type') AS wanted
WHERE NOT has_column(wanted)
ORDER BY wanted.place;
