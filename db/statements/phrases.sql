-- name: phrases
SELECT id, mess_type, mess_title, mess_content
FROM t_ms_comm_used
WHERE (:type = '' OR mess_type = :type)
  AND (COALESCE(mess_title, '') LIKE :pattern ESCAPE '!' OR mess_content LIKE :pattern ESCAPE '!')
ORDER BY id;

-- name: phrase
SELECT id, mess_type, mess_title, mess_content FROM t_ms_comm_used WHERE id = :id;
