-- What each job finds due, oldest first, and how it marks a row as handled.
--
-- A job sends to every row it gets, so these statements leave out what has been handled and whoever has no
-- mobile number. Chinese values are bound, since the two engines write such literals differently.
--
-- An event counts while it is recent(time): younger than the operator's limit (:since), or of any age while
-- there is none (:any_age). The queue's history statement uses it too.
-- fragment: recent(x) = (:any_age = '1' OR x >= :since)
--
-- A flag or a marker is written before a message leaves, and taken back when its request never left.
--
-- The welcome, the upgrade, the top-up and the receipt read the member's cust_name, points and balance_text with
-- each event, as the placeholders' member statement does, so that a message does not read them again. The
-- low-balance reminder does not: its statement reads every member not yet reminded, at every tick.

-- name: due_birthdays
-- A birthday on a day that the month lacks this year is met on the month's last day (:solar_last_day,
-- :lunar_last_day; NULL on any other day). A lunar birthday is marked by the lunar year it falls in: a solar
-- year may hold two of them, or none. Markers written earlier gave every birthday the solar year of sending,
-- so for a lunar birthday such a marker also stands for the lunar year of the day its greeting was recorded:
-- one of the two solar years that this lunar year spans, from :lunar_year_begins to :lunar_year_ends.
SELECT m.cust_no, m.mobile, m.status, CASE WHEN m.bth_flag = :lunar THEN :lunar_year ELSE :year END AS period
FROM t_rm_vip_info AS m
WHERE ((m.bth_flag = :solar AND (m.birthday LIKE :solar_day OR m.birthday LIKE :solar_last_day)
        AND NOT EXISTS (SELECT 1 FROM t_ms_marker AS k WHERE k.kind = 'vip' AND k.period = :year AND k.cust_no = m.cust_no))
    OR (m.bth_flag = :lunar AND (m.birthday LIKE :lunar_day OR m.birthday LIKE :lunar_last_day)
        AND NOT EXISTS (SELECT 1 FROM t_ms_marker AS k
                        WHERE k.kind = 'vip' AND k.period = :lunar_year AND k.cust_no = m.cust_no)
        AND NOT EXISTS (SELECT 1 FROM t_ms_marker AS k
                        JOIN t_ms_send AS h ON h.source = 'vip' AND h.cust_no = k.cust_no
                        WHERE k.kind = 'vip' AND k.cust_no = m.cust_no
                          AND ((k.period = :first_solar_year
                                AND h.send_date >= :lunar_year_begins AND h.send_date < :second_solar_year_begins)
                               OR (k.period = :second_solar_year
                                   AND h.send_date >= :second_solar_year_begins AND h.send_date < :lunar_year_ends)))))
  AND LTRIM(m.mobile) <> ''
ORDER BY m.oper_time, m.cust_no;

-- name: due_points_thresholds
SELECT m.cust_no, m.mobile, m.status
FROM t_rm_vip_info AS m
WHERE m.points >= CAST(:points AS DECIMAL(38, 12))
  AND LTRIM(m.mobile) <> ''
  AND NOT EXISTS (SELECT 1 FROM t_ms_marker AS k
                  WHERE k.kind = 'acc_num' AND k.period = :period AND k.cust_no = m.cust_no)
ORDER BY m.oper_time, m.cust_no;

-- name: unreminded_cards
SELECT m.cust_no, m.mobile, m.status, m.balance_text
FROM t_rm_vip_info AS m
WHERE m.balance_text IS NOT NULL
  AND LTRIM(m.mobile) <> ''
  AND NOT EXISTS (SELECT 1 FROM t_ms_marker AS k
                  WHERE k.kind = 'card_little' AND k.period = :period AND k.cust_no = m.cust_no)
ORDER BY m.oper_time, m.cust_no;

-- name: due_welcomes
SELECT cust_no, mobile, cust_name, points, balance_text
FROM t_rm_vip_info
WHERE sms_flag = '0' AND recent(oper_time) AND LTRIM(mobile) <> ''
ORDER BY oper_time, cust_no;

-- name: flag_welcome
UPDATE t_rm_vip_info SET sms_flag = :flag WHERE cust_no = :key;

-- name: due_upgrades
SELECT e.flow_no, e.cust_no, e.level_name, e.oper_time, m.mobile, m.cust_name, m.points, m.balance_text
FROM t_rm_vip_upgrade AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND recent(e.oper_time) AND LTRIM(m.mobile) <> ''
ORDER BY e.oper_time, e.flow_no;

-- name: flag_upgrade
UPDATE t_rm_vip_upgrade SET sms_flag = :flag WHERE flow_no = :key;

-- name: due_top_ups
SELECT e.flow_id, e.cust_no, e.amount, e.oper_time, m.mobile, m.cust_name, m.points, m.balance_text
FROM t_rm_card_save AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND recent(e.oper_time) AND LTRIM(m.mobile) <> ''
ORDER BY e.oper_time, e.flow_id;

-- name: flag_top_up
UPDATE t_rm_card_save SET sms_flag = :flag WHERE flow_id = :key;

-- name: due_card_payments
SELECT e.flow_no, e.cust_no, e.amount, e.oper_time, m.mobile, m.balance_text, m.card_kind
FROM t_rm_card_pay AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND recent(e.oper_time) AND LTRIM(m.mobile) <> ''
ORDER BY e.oper_time, e.flow_no;

-- name: flag_card_payment
UPDATE t_rm_card_pay SET sms_flag = :flag WHERE flow_no = :key;

-- name: due_points_uses
SELECT e.flow_no, e.cust_no, e.points_used, e.points_left, e.amount, m.mobile
FROM t_rm_point_use AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND e.kind = :kind AND recent(e.oper_time) AND LTRIM(m.mobile) <> ''
ORDER BY e.oper_time, e.flow_no;

-- name: flag_points_use
UPDATE t_rm_point_use SET sms_flag = :flag WHERE flow_no = :key;

-- name: due_receipts
-- The test of cust_no lets ix_sale_due skip the sales without a member, which are never flagged.
SELECT e.flow_id, e.cust_no, e.amount, e.points AS points_earned, e.oper_time, m.mobile, m.cust_name, m.points,
       m.balance_text
FROM t_rm_sale AS e
JOIN t_rm_vip_info AS m ON m.cust_no = e.cust_no
WHERE e.sms_flag = '0' AND e.cust_no > '' AND recent(e.oper_time) AND LTRIM(m.mobile) <> ''
ORDER BY e.oper_time, e.flow_id;

-- name: flag_sale
UPDATE t_rm_sale SET sms_flag = :flag WHERE flow_id = :key;

-- name: count_daily_reports
SELECT COUNT(*) AS reports FROM t_ms_marker WHERE kind = 'daysum' AND period = :day;

-- name: branch_sales
SELECT b.branch_name, s.amount
FROM t_bd_branch_info AS b
LEFT JOIN (SELECT branch_no, exact_sum(amount) AS amount
           FROM t_rm_sale
           WHERE oper_time >= :start AND oper_time < :end
           GROUP BY branch_no) AS s ON s.branch_no = b.branch_no
ORDER BY b.branch_no;

-- name: due_bookings
-- A booking without a number is among them: the gateway's refusal then shows in the history.
SELECT b.book_no, b.arrive_time, b.mobile, b.guest_name, b.table_name
FROM t_rm_booking AS b
WHERE b.kind = :kind AND b.arrive_time > :now
  AND NOT EXISTS (SELECT 1 FROM t_ms_marker AS k WHERE k.kind = :source AND k.period = '' AND k.cust_no = b.book_no)
  AND NOT EXISTS (SELECT 1 FROM t_ms_send AS h
                  WHERE h.source IN ('book_pt', 'book_yh') AND h.source = :source AND h.cust_no = b.book_no)
ORDER BY b.arrive_time, b.book_no;

-- name: due_room_bookings
SELECT flow_no, book_no FROM t_ht_booking WHERE sms_flag = '0' AND branch_no = :branch_no ORDER BY flow_no;

-- name: room_booking_contact
SELECT mobile, room_type, detail FROM t_ht_contact WHERE book_no = :book_no AND kind = :kind AND LTRIM(mobile) <> '';

-- name: flag_room_booking
UPDATE t_ht_booking SET sms_flag = :flag WHERE flow_no = :key;

-- name: due_agreement_charges
SELECT flow_no, ref_no, mobile, detail, amount
FROM t_ht_charge
WHERE sms_flag = '0' AND branch_no = :branch_no AND amount <> 0 AND LTRIM(mobile) <> ''
ORDER BY flow_no;

-- name: flag_agreement_charge
UPDATE t_ht_charge SET sms_flag = :flag WHERE flow_no = :key;

-- name: insert_marker
-- writes t_ms_marker: stock_no
INSERT INTO t_ms_marker (kind, cust_no, period, stock_no) VALUES (:kind, :cust_no, :period, :stock_no);

-- name: delete_marker
DELETE FROM t_ms_marker WHERE kind = :kind AND period = :period AND cust_no = :cust_no;

-- name: card_little_reminders
SELECT COUNT(*) AS reminders FROM t_ms_marker WHERE kind = 'card_little' AND period = :period AND cust_no = :cust_no;

-- name: insert_marker_once
-- writes t_ms_marker: stock_no
INSERT INTO t_ms_marker (kind, cust_no, period, stock_no)
SELECT :kind, :cust_no, :period, :stock_no
WHERE NOT EXISTS (SELECT 1 FROM t_ms_marker WHERE kind = :kind AND period = :period AND cust_no = :cust_no);
