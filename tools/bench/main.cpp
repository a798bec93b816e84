// Prints how delivery and an idle tick compare with their baselines. Both sides of a ratio are measured in
// this run, turn and turn about where they can be, and each is the median of its rounds.

#include "app/services/application_globals.h"
#include "app/services/edition.h"
#include "app/services/gnv_function.h"
#include "app/services/gnv_gvar.h"
#include "app/services/sqlca.h"
#include "jobs/attempt.h"
#include "jobs/jobs.h"
#include "messaging/gateway_settings.h"
#include "platform/http/http.h"
#include "rig/child_process.h"
#include "rig/scratch_home.h"
#include "rig/stand_in_gateway.h"
#include "rig/till.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>

namespace {

using namespace smsbot;
using namespace std::chrono_literals;

const job_context context{.signature = "好味馆", .stock_no = "01"};

void require(bool condition, const char* complaint)
{
    if (!condition)
        throw std::runtime_error(complaint);
}

class stopwatch {
public:
    void time(const std::function<void()>& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        rounds_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        std::ranges::sort(rounds_);
    }

    double median_ms() const { return rounds_[rounds_.size() / 2]; }

private:
    std::vector<double> rounds_;
};

// A connected store with every kind switched on, whose members have all had every message they can get.
struct store {
    explicit store(int members)
    {
        till.run_file("sqlite/schema.sql");
        till.set_gateway(gateway.address());
        till.run_script(R"(
            INSERT INTO t_bd_branch_info VALUES ('01', '总店', '1');
            INSERT INTO t_ms_parm (parm_id, parm_value)
            VALUES ('vip', '1/0/生日快乐/ '), ('acc_num', '1/1000/积分达标'), ('card_little', '1/100/ '),
                   ('daysum', '1/0/0/13900000000'), ('consumer_auto', '1/0/ '), ('card_type', '1/ '),
                   ('vip_new', '1/ '), ('savecard_pay', '1/ '), ('vip_giv3', '1/ '), ('vip_giv6', '1/ '),
                   ('vip_givf', '1/ '), ('book_pt', '1/ '), ('book_yh', '1/ '), ('message_module', '1'),
                   ('card_save', '1/尊敬的#cust#sex:您本次充值金额为#save_amt,您目前的卡内余额为#save,谢谢您对本店的支持.');
            INSERT INTO t_ms_marker (kind, period) VALUES ('daysum', date('now', 'localtime'));
        )");
        till.run_for(members, R"(
            INSERT INTO t_rm_vip_info (cust_no, cust_name, mobile, birthday, points, balance_text, sms_flag)
            SELECT i, '会员' || i, 13800000000 + i, date('1960-01-01', (i % 15000) || ' days'), 2000, '50.5', '1' FROM n)");
        till.run(R"(
            INSERT INTO t_ms_marker (kind, period, cust_no)
            SELECT column1, column2, cust_no FROM t_rm_vip_info,
                (VALUES ('vip', strftime('%Y', 'now', 'localtime')), ('acc_num', '1000'), ('card_little', '100')))");

        home.install(edition::store);
        gnv_gvar->is_ini_file = home.path("smsbot.ini");
        gnv_gvar->is_app_ver_name = edition::store;
        gnv_gvar->is_reg_key = rig::scratch_home::connection_key;
        require(gnv_function->of_connect_db(), "cannot connect");
    }

    // So many more rows in every table that grows with the years.
    void add_past(int rows)
    {
        const QString row = QString::number(past_rows) + " + i";
        const QString member = "i % 1000 + 1";
        const QString time = "datetime('now', 'localtime', -i || ' minutes')";
        const QString statements[]{
            "t_rm_vip_upgrade (flow_no, cust_no, oper_time, sms_flag) SELECT {row}, {member}, {time}, '1'",
            "t_rm_card_save (cust_no, oper_time, sms_flag) SELECT {member}, {time}, '1'",
            "t_rm_card_pay (flow_no, cust_no, oper_time, sms_flag) SELECT {row}, {member}, {time}, '1'",
            "t_rm_point_use (flow_no, cust_no, kind, oper_time, sms_flag) SELECT {row}, {member}, '3', "
            "{time}, '1'",
            "t_rm_sale (cust_no, oper_time, sms_flag) SELECT {member}, {time}, '1'",
            "t_rm_sale (oper_time) SELECT {time}",
            "t_rm_booking (book_no, kind, arrive_time) SELECT {row}, 'pt', {time}",
            "t_ms_send (source, cust_no, mobile, region, send_date) "
            "SELECT iif(i % 2, 'queue', 'book_pt'), {row}, '13800000001', '1', {time}",
        };
        for (QString statement : statements) {
            statement.replace("{row}", row).replace("{member}", member).replace("{time}", time);
            till.run_for(rows, "INSERT INTO " + statement + " FROM n");
        }
        till.run("PRAGMA wal_checkpoint(TRUNCATE)");
        past_rows += rows;
    }

    void idle_tick()
    {
        run_jobs(context, {.tables = true, .banquets = true});
        require(gateway.received().empty(), "something was due");
    }

    // A hundred idle ticks on the file of that name, each timed.
    void time_idle_ticks(const QString& file, stopwatch& ticks)
    {
        SQLCA.Database = home.path(file);
        require(SQLCA.connect(), "cannot connect");
        for (int tick = 0; tick < 100; ++tick)
            ticks.time([&] { idle_tick(); });
    }

    rig::stand_in_gateway gateway;
    rig::scratch_home home;
    rig::till till{home.database_path()};
    std::optional<application_globals> globals{std::in_place};
    int past_rows = 0;
};

void delivery()
{
    constexpr int messages = 2000;
    constexpr int rounds = 11;
    store shop(messages);
    const rig::till bare(shop.home.path("bare.db"));
    bare.run("PRAGMA synchronous = FULL");
    bare.run("CREATE TABLE sent (id INTEGER PRIMARY KEY, mess TEXT)");
    QSqlQuery insert(bare.connection());
    insert.prepare("INSERT INTO sent (mess) VALUES (?)");

    stopwatch ours;
    stopwatch baseline;
    for (int round = 0; round < rounds; ++round) {
        shop.till.run_for(messages, "INSERT INTO t_rm_card_save (cust_no, amount) SELECT i, 100 FROM n");
        // Inside a tick, as the program delivers: the settings are read once and not at each message, and the
        // last outcome is written when the round ends.
        ours.time([] {
            const tick_settings settings;
            sending_round sending;
            wf_auto_card_save(context);
            sending.end();
        });

        const rig::received_sms sample = shop.gateway.received().back();
        const QString url = "http://" + shop.gateway.host() + sample.target;
        baseline.time([&] {
            for (int i = 0; i < messages; ++i) {
                http::get(url, 30s);
                insert.bindValue(0, sample.text);
                require(insert.exec(), "cannot insert");
            }
        });
        require(shop.gateway.take_messages().size() == qsizetype{2} * messages, "a message was lost");
    }
    std::printf("Delivery of 2,000 top-ups:  %.2f of the bare rate (at least 0.65, aim: 0.85; %.0f ms "
                "against %.0f ms)\n",
                baseline.median_ms() / ours.median_ms(), ours.median_ms(), baseline.median_ms());
}

// Rows that can never go out are settled at the first tick, and cost nothing at the ticks after it.
void refused_rows()
{
    store shop(1000);
    shop.add_past(10'000);
    shop.till.run("VACUUM INTO ?", {shop.home.path("clean.db")});
    // A number that SQLite counts as eleven characters and we do not.
    shop.till.run_for(10'000,
                      "INSERT INTO t_ms_send (mess, mobile) SELECT 'x', '1380000000' || char(128512) FROM n");
    SQLCA.Database = shop.home.path("shop.db");
    require(SQLCA.connect(), "cannot connect");
    shop.idle_tick();
    require(shop.till.value("SELECT COUNT(*) FROM t_ms_send WHERE unsendable = '1'") == "10000",
            "the refused rows are not settled");

    stopwatch with_refused;
    stopwatch without;
    for (int round = 0; round < 5; ++round) {
        shop.time_idle_ticks("clean.db", without);
        shop.time_idle_ticks("shop.db", with_refused);
    }
    std::printf(
        "Idle tick, 10,000 refused:  %.2f times that without (aim: at most 1.1; %.2f ms against %.2f ms)\n",
        with_refused.median_ms() / without.median_ms(), with_refused.median_ms(), without.median_ms());
}

void long_past()
{
    store shop(1000);
    shop.add_past(10'000);
    shop.till.run("VACUUM INTO ?", {shop.home.path("small.db")});
    shop.add_past(990'000);

    stopwatch small_past;
    stopwatch large_past;
    for (int round = 0; round < 5; ++round) {
        shop.time_idle_ticks("small.db", small_past);
        shop.time_idle_ticks("shop.db", large_past);
    }
    const double small = small_past.median_ms();
    const double large = large_past.median_ms();
    std::printf("Idle tick, 1,000,000 rows:  %.2f times that with 10,000 (aim: at most 1.5; %.2f ms against "
                "%.2f ms)\n",
                large / small, large, small);
}

void many_members()
{
    store shop(100'000);
    shop.add_past(10'000);
    stopwatch tick;
    stopwatch plain_read;
    for (int round = 0; round < 15; ++round) {
        tick.time([&] { shop.idle_tick(); });
        plain_read.time([&] {
            QSqlQuery query(shop.till.connection());
            query.setForwardOnly(true);
            require(query.exec("SELECT * FROM t_rm_vip_info"), "cannot read");
            for (const int columns = query.record().count(); query.next();) {
                for (int column = 0; column < columns; ++column)
                    query.value(column);
            }
        });
    }
    std::printf(
        "Idle tick, 100,000 members: %.2f times one plain read (aim: at most 3; %.0f ms against %.0f ms)\n",
        tick.median_ms() / plain_read.median_ms(), tick.median_ms(), plain_read.median_ms());

    // Memory is that of the real program, window and all.
    shop.globals.reset();
    shop.till.set_mess_parm("auto_time", "0.0001");
    rig::child_process smsbot;
    smsbot.launch_smsbot();
    const auto megabytes_after = [&](int ticks) {
        require(rig::wait_until([&] { return shop.gateway.checks() > ticks; }, 600s), "smsbot does not tick");
        return static_cast<double>(smsbot.resident_bytes()) / 1e6;
    };
    const double settled = megabytes_after(10);
    const double later = megabytes_after(210);
    require(shop.gateway.received().empty(), "something was due");
    std::printf(
        "Resident meanwhile:         %.1f MB, and %.1f MB 200 ticks later (aim: at most 120, no growth)\n",
        settled, later);
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    // By name, such as "delivery"; all of them without one.
    const std::pair<const char*, void (*)()> measures[]{
        {"delivery", delivery},
        {"refused_rows", refused_rows},
        {"long_past", long_past},
        {"many_members", many_members},
    };
    const QStringList wanted = application.arguments().mid(1);
    try {
        for (const auto& [name, measure] : measures) {
            if (wanted.isEmpty() || wanted.contains(name))
                measure();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
}
