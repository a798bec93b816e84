-- The values behind the placeholders. Only the first row of a result is used.
--
-- SQLite holds a fraction as a double, so every sum is taken over whole ten-thousandths, which add up exactly.
-- SQL Server's decimals come through the same arithmetic unchanged.

-- name: member
SELECT cust_name, points, balance_text FROM t_rm_vip_info WHERE cust_no = :cust_no;

-- name: member_sales
SELECT COALESCE(SUM(ROUND(amount * 10000, 0)) / 10000.0, 0) AS amount
FROM t_rm_sale
WHERE cust_no = :cust_no;

-- name: member_sales_of_period
SELECT COALESCE(SUM(ROUND(amount * 10000, 0)) / 10000.0, 0) AS amount
FROM t_rm_sale
WHERE cust_no = :cust_no AND oper_time >= :start AND oper_time < :end;

-- name: member_bookings
SELECT arrive_time, table_name FROM t_rm_booking WHERE cust_no = :cust_no ORDER BY arrive_time DESC, book_no DESC;

-- name: top_ups_of_period
SELECT COALESCE(SUM(ROUND(amount * 10000, 0)) / 10000.0, 0) AS amount
FROM t_rm_card_save
WHERE oper_time >= :start AND oper_time < :end
  AND (:every_branch = '1' OR branch_no IN (SELECT branch_no FROM t_bd_branch_info WHERE is_local = '1'));

-- name: card_payments_of_period
SELECT COALESCE(SUM(ROUND(amount * 10000, 0)) / 10000.0, 0) AS amount
FROM t_rm_card_pay
WHERE oper_time >= :start AND oper_time < :end
  AND (:every_branch = '1' OR branch_no IN (SELECT branch_no FROM t_bd_branch_info WHERE is_local = '1'));

-- name: sales_of_period
SELECT COALESCE(SUM(ROUND(amount * 10000, 0)) / 10000.0, 0) AS amount,
       COALESCE(SUM(ROUND(free_amt * 10000, 0)) / 10000.0, 0) AS free_amt,
       COALESCE(SUM(ROUND(cut_amt * 10000, 0)) / 10000.0, 0) AS cut_amt,
       COALESCE(SUM(ROUND(other_amt * 10000, 0)) / 10000.0, 0) AS other_amt
FROM t_rm_sale
WHERE oper_time >= :start AND oper_time < :end
  AND (:every_branch = '1' OR branch_no IN (SELECT branch_no FROM t_bd_branch_info WHERE is_local = '1'));

-- name: sale
SELECT points, amount FROM t_rm_sale WHERE flow_id = :event;

-- name: card_payment_of_sale
SELECT SUM(ROUND(amount * 10000, 0)) / 10000.0 AS amount FROM t_rm_card_pay WHERE sale_id = :event GROUP BY sale_id;

-- name: top_up
SELECT amount FROM t_rm_card_save WHERE flow_id = :event;
