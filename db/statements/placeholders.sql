-- The values behind the placeholders. Only the first row of a result is used.
--
-- A sum of money is exact_sum(column), which each dialect states in the way that adds up exactly.

-- name: member
SELECT cust_name, points, balance_text FROM t_rm_vip_info WHERE cust_no = :cust_no;

-- name: member_sales
SELECT COALESCE(exact_sum(amount), 0) AS amount
FROM t_rm_sale
WHERE cust_no = :cust_no;

-- name: member_sales_of_period
SELECT COALESCE(exact_sum(amount), 0) AS amount
FROM t_rm_sale
WHERE cust_no = :cust_no AND oper_time >= :start AND oper_time < :end;

-- name: member_bookings
SELECT arrive_time, table_name FROM t_rm_booking WHERE cust_no = :cust_no ORDER BY arrive_time DESC, book_no DESC;

-- name: top_ups_of_period
SELECT COALESCE(exact_sum(amount), 0) AS amount
FROM t_rm_card_save
WHERE oper_time >= :start AND oper_time < :end
  AND (:every_branch = '1' OR branch_no IN (SELECT branch_no FROM t_bd_branch_info WHERE is_local = '1'));

-- name: card_payments_of_period
SELECT COALESCE(exact_sum(amount), 0) AS amount
FROM t_rm_card_pay
WHERE oper_time >= :start AND oper_time < :end
  AND (:every_branch = '1' OR branch_no IN (SELECT branch_no FROM t_bd_branch_info WHERE is_local = '1'));

-- name: sales_of_period
SELECT COALESCE(exact_sum(amount), 0) AS amount,
       COALESCE(exact_sum(free_amt), 0) AS free_amt,
       COALESCE(exact_sum(cut_amt), 0) AS cut_amt,
       COALESCE(exact_sum(other_amt), 0) AS other_amt
FROM t_rm_sale
WHERE oper_time >= :start AND oper_time < :end
  AND (:every_branch = '1' OR branch_no IN (SELECT branch_no FROM t_bd_branch_info WHERE is_local = '1'));

-- name: sale
SELECT points, amount FROM t_rm_sale WHERE flow_id = :event;

-- name: card_payment_of_sale
SELECT exact_sum(amount) AS amount FROM t_rm_card_pay WHERE sale_id = :event GROUP BY sale_id;

-- name: top_up
SELECT amount FROM t_rm_card_save WHERE flow_id = :event;
