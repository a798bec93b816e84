#include "app/services/gnv_function.h"
#include "platform/os/registry.h"
#include "support/left_lock.h"
#include "support/sending_shop.h"

#include <QDir>
#include <QSysInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace smsbot {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Acts as an ordinary user for as long as it lives, since root may write into any folder. The saved user
// stays root, so root is back afterwards.
class ordinary_user {
public:
    ordinary_user() : was_(geteuid())
    {
        if (was_ == 0) {
            const passwd* nobody = getpwnam("nobody");
            uid_ = nobody ? nobody->pw_uid : uid_;
        }
    }
    ~ordinary_user() { setresuid(was_, was_, -1); }
    Q_DISABLE_COPY_MOVE(ordinary_user)

    uid_t uid() const { return uid_; }
    bool take_over() const { return act_as(uid_); }

private:
    // The real user too: access(), which decides what Qt reports as writable, asks about that one.
    static bool act_as(uid_t user) { return geteuid() == user || setresuid(user, user, -1) == 0; }

    uid_t was_;
    uid_t uid_ = geteuid();
};

void hand_over(const QString& path, uid_t user)
{
    ASSERT_EQ(chown(QFile::encodeName(path).constData(), user, static_cast<gid_t>(-1)), 0)
        << path.toStdString();
}

// Beside a till: the database and its journal files may be written, their folder may not.
class lock_folder : public test::sending_shop {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(home.path()).mkdir("till"));
        database = home.path("till/shop.db");
        shop_till.emplace(database);
        shop_till->run_file("sqlite/schema.sql");
        shop_till->set_gateway(gateway.address());
        ASSERT_TRUE(registry::set(home.connection_key, "Database", database));

        for (const QString& name : QDir(home.path()).entryList(QDir::Files))
            hand_over(home.path(name), user.uid());
        for (const QString& name : QDir(home.path("till")).entryList(QDir::Files))
            hand_over(home.path("till/" + name), user.uid());
        hand_over(home.path(), user.uid());
        ASSERT_EQ(chmod(QFile::encodeName(home.path("till")).constData(), 0555), 0);
    }

    ordinary_user user;
    QString database;
    std::optional<rig::till> shop_till;
};

TEST_F(lock_folder, that_cannot_take_the_lock_refuses_the_start_with_the_reason)
{
    ASSERT_TRUE(user.take_over());
    ASSERT_FALSE(QFileInfo(home.path("till")).isWritable()) << "run the tests as a user other than root";
    ASSERT_TRUE(QFileInfo(database).isWritable());

    EXPECT_FALSE(gnv_function->of_connect_db());
    EXPECT_THAT(boxes.take_texts(),
                ElementsAre("不能连接到数据库:" + database + "！\n(错误信息：不能建立锁文件 " + database +
                            "-smsbot.lock：Permission denied)"));
    EXPECT_THAT(QDir(home.path("till")).entryList({"*lock*"}), IsEmpty());
}

TEST_F(lock_folder, that_cannot_remove_a_lock_left_behind_refuses_the_start_with_the_file_and_the_reason)
{
    const QString lock = database + "-smsbot.lock";
    // Read-only since the copy ended, or shared by all with each one's files their own.
    const std::pair<mode_t, QString> folders[]{{0555, "Permission denied"},
                                               {01777, "Operation not permitted"}};
    for (const auto& [mode, reason] : folders) {
        ASSERT_EQ(chmod(QFile::encodeName(home.path("till")).constData(), 0755), 0);
        QFile::remove(lock);
        test::leave_lock(lock, QSysInfo::machineHostName());
        ASSERT_EQ(chmod(QFile::encodeName(home.path("till")).constData(), mode), 0);
        ASSERT_TRUE(user.take_over());

        EXPECT_FALSE(gnv_function->of_connect_db());
        EXPECT_THAT(boxes.take_texts(),
                    ElementsAre("不能连接到数据库:" + database +
                                "！\n(错误信息：不能删除已退出的短信自动发送系统留下的锁文件 " + lock + "：" +
                                reason + ")"));
        EXPECT_TRUE(QFile::exists(lock));
        ASSERT_EQ(setresuid(0, 0, -1), 0);
    }
}

} // namespace
} // namespace smsbot
