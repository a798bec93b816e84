-- A small restaurant chain's head office, with several kinds of message due at once. Run after schema.sql.

INSERT INTO t_bd_branch_info (branch_no, branch_name, is_local)
VALUES ('00', '总店', '1'), ('01', '江南店', '0');

INSERT INTO t_rm_vip_info (cust_no, cust_name, mobile, birthday, points, balance_text, sms_flag)
VALUES ('1001', '王芳', '13800000001', '1988-' || strftime('%m-%d', 'now', 'localtime'), 320, NULL, '1'),
       ('1002', '李明', '13800000002', NULL, 860, '1280.5', '1'),
       ('1003', '陈静', '13800000003', NULL, 458, '642', '1'),
       ('1004', '赵磊', '13800000004', NULL, 0, NULL, '0');

INSERT INTO t_rm_card_save (branch_no, cust_no, amount) VALUES ('00', '1002', 1000);

INSERT INTO t_rm_sale (flow_id, branch_no, cust_no, amount, points)
VALUES (1, '00', NULL, 96, 0), (2, '01', '1003', 358, 35);

INSERT INTO t_rm_card_pay (flow_no, branch_no, cust_no, sale_id, amount) VALUES ('P0001', '01', '1003', 2, 358);

INSERT INTO t_ms_send (mess, group_no, cust_no, mobile, send_date)
VALUES ('#cust您好，本周六店庆，凭积分#point_now可换招牌菜一份。', '01', '1002', '13800000002', datetime('now', 'localtime')),
       ('您的外卖已出发。', '01', NULL, '1380000', datetime('now', 'localtime'));

INSERT INTO t_ms_parm (parm_id, parm_value)
VALUES ('recommend', '1'),
       ('vip', '1/0/尊敬的#cust,今天是您的生日,全体员工祝您生日快乐！/ '),
       ('vip_new', '1/ '),
       ('card_save', '1/尊敬的#cust:您本次充值金额为#save_amt,您目前的卡内余额为#save,谢谢您对本店的支持.'),
       ('savecard_pay', '1/ '),
       ('consumer_auto', '1/50/ ');

INSERT INTO t_ms_comm_used (mess_type, mess_title, mess_content)
VALUES ('祝福类', '生日祝福', '#cust，祝您生日快乐，今天到店送长寿面一碗！'),
       ('营销类', '积分兑换', '#cust，您已有#point_now积分，欢迎到店兑换礼品。'),
       ('客服类', '余额提醒', '您的卡内余额为#save元，请及时充值。');
