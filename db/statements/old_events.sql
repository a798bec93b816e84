-- The events that a kind of notification would still text once it is switched on, among those older than
-- :before: how many, and the time of the oldest. Each takes the rows that the kind's own job takes.

-- name: old_welcomes
SELECT COUNT(*) AS events, MIN(oper_time) AS since
FROM t_rm_vip_info
WHERE sms_flag = '0' AND (:any_age = '1' OR oper_time >= :since) AND oper_time < :before AND LTRIM(mobile) <> '';

-- name: old_upgrades
SELECT COUNT(*) AS events, MIN(e.oper_time) AS since
FROM t_rm_vip_upgrade AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND (:any_age = '1' OR e.oper_time >= :since) AND e.oper_time < :before
  AND LTRIM(m.mobile) <> '';

-- name: old_top_ups
SELECT COUNT(*) AS events, MIN(e.oper_time) AS since
FROM t_rm_card_save AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND (:any_age = '1' OR e.oper_time >= :since) AND e.oper_time < :before
  AND LTRIM(m.mobile) <> '';

-- name: old_card_payments
SELECT COUNT(*) AS events, MIN(e.oper_time) AS since
FROM t_rm_card_pay AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND (:any_age = '1' OR e.oper_time >= :since) AND e.oper_time < :before
  AND LTRIM(m.mobile) <> '';

-- name: old_points_uses
SELECT COUNT(*) AS events, MIN(e.oper_time) AS since
FROM t_rm_point_use AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND e.kind = :kind AND (:any_age = '1' OR e.oper_time >= :since)
  AND e.oper_time < :before AND LTRIM(m.mobile) <> '';

-- name: old_receipts
-- A sale below the minimum amount is flagged without a message.
SELECT COUNT(*) AS events, MIN(e.oper_time) AS since
FROM t_rm_sale AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND e.cust_no > '' AND (:any_age = '1' OR e.oper_time >= :since) AND e.oper_time < :before
  AND (e.amount IS NULL OR e.amount >= :minimum) AND LTRIM(m.mobile) <> '';
