-- The SELECTs of the data objects in goods.h.

-- name: test_goods
SELECT id, title, price, kind, chosen, made, added, 'it''s "~"' AS remark
FROM goods
WHERE id >= :first
ORDER BY id;

-- name: test_kinds
SELECT 'f' AS code, '食品' AS caption UNION ALL SELECT 'd', '饮料';
