#include "rig/scratch_home.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const smsbot::rig::scratch_home home;
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
