#include "app/botapp.h"
#include "rig/scratch_home.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const smsbot::rig::scratch_home home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    smsbot::botapp application(argc, argv);
    return RUN_ALL_TESTS();
}
