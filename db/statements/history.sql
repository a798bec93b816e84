-- t_ms_send: the history of the jobs, and the queue.

-- name: insert_history
-- writes t_ms_send: source, cust_no, mobile, mess, memo, detail, error
INSERT INTO t_ms_send (source, cust_no, mobile, mess, memo, detail, region, send_date, error, failures, in_doubt)
VALUES (:source, :cust_no, :mobile, :mess, :memo, :detail, :region, :send_date, :error, :failures, :in_doubt);

-- name: settle_history
-- writes t_ms_send: error
UPDATE t_ms_send SET region = :region, error = :error, failures = :failures, in_doubt = :in_doubt
WHERE flow_id = :flow_id;

-- name: take_back_history
DELETE FROM t_ms_send WHERE flow_id = :flow_id;

-- name: dw_ms_send_hotel
-- Rows that have never failed come first, and the others take turns, so that no row is kept out for good.
-- A number must be eleven characters and end in no blank.
SELECT flow_id, source, mess, group_no, cust_no, mobile, error, in_doubt
FROM (SELECT flow_id, source, mess, group_no, cust_no, mobile, error, in_doubt,
             ROW_NUMBER() OVER (ORDER BY failures, CASE WHEN error <> '' THEN 1 ELSE 0 END, send_date, flow_id) AS place
      FROM t_ms_send
      WHERE source = 'queue' AND region <> '1' AND in_doubt = '0' AND unsendable = '0'
        -- SQL Server's LIKE ignores a varchar's trailing blanks, so they are made visible first.
        AND mobile LIKE '1__________' AND REPLACE(mobile, ' ', '.') NOT LIKE '%.'
        AND recent(send_date) AND send_date <= :end) AS due
WHERE place <= :rows
ORDER BY place;

-- name: unsent_message
SELECT flow_id, source, mess, group_no, cust_no, mobile, error, in_doubt
FROM t_ms_send
WHERE flow_id = :flow_id AND region <> '1';

-- name: claim_message
-- writes t_ms_send: error
UPDATE t_ms_send SET error = :error, in_doubt = '1' WHERE flow_id = :flow_id;

-- name: put_back_message
-- writes t_ms_send: error
UPDATE t_ms_send SET error = :error, in_doubt = :in_doubt WHERE flow_id = :flow_id;

-- name: mark_sent
-- writes t_ms_send: error
UPDATE t_ms_send SET region = '1', send_date = :send_date, error = :error, in_doubt = :in_doubt
WHERE flow_id = :flow_id;

-- name: mark_failed
-- writes t_ms_send: error
UPDATE t_ms_send SET error = :error, failures = failures + 1, in_doubt = :in_doubt, unsendable = :unsendable
WHERE flow_id = :flow_id;

-- name: history
-- :state is '1' for the sent rows, '0' for the others and empty for all.
SELECT flow_id, COALESCE(choose_item, '0') AS choose_item, send_date, source, cust_no, mobile, mess, error, region,
       in_doubt
FROM t_ms_send
WHERE send_date >= :start AND send_date < :end
  AND (:state = '' OR CASE WHEN region = '1' THEN '1' ELSE '0' END = :state)
  AND COALESCE(mobile, '') LIKE :mobile ESCAPE '!'
ORDER BY send_date DESC, flow_id DESC;

-- name: delete_unsent_message
DELETE FROM t_ms_send WHERE flow_id = :flow_id AND region <> '1';

-- name: clear_history
DELETE FROM t_ms_send;
