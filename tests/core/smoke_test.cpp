/*
 * Checks that a DlgCore builds over a fake view and starts with looping on.
 */
#include <gtest/gtest.h>
#include "support/fake_view.h"
#include "app/dlg_core.h"
TEST(Smoke, Builds) { vor::test::FakeView v; vor::DlgCore d(v); d.SetStartValues(); EXPECT_EQ(d.m_bLoop, 1); }
