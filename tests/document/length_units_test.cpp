#include "document/length_units.h"

#include <gtest/gtest.h>

#include "document/core_services.h"
#include "foundation/options.h"

namespace {

// Keeps the settings the rules read and restores them.
class LengthUnitsTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = *CPlOptions::GetInstance(); }
    void TearDown() override { *CPlOptions::GetInstance() = m_saved; }
    CPlOptions& Options() { return *CPlOptions::GetInstance(); }

private:
    CPlOptions m_saved;
};

TEST_F(LengthUnitsTest, TablesNameEightUnitsInTheirOrder)
{
    const char* shortNames[] = {"mm", "cm", "\"", "dm", "ft", "yd", "m", "km"};
    const char* longNames[] = {"mm", "cm", "inches", "dm", "ft", "yd", "m", "km"};
    double sizes[] = {0.1, 1, 2.54, 10, 30.48, 91.44, 100, 100000};
    double scales[] = {0.1, 1, 2, 10, 20, 1, 100, 1};
    for (int i = 0; i < kPlUnitCount; ++i) {
        EXPECT_STREQ(UnitShortNames[i], shortNames[i]);
        EXPECT_STREQ(UnitLongNames[i], longNames[i]);
        EXPECT_DOUBLE_EQ(UnitSizeInCm[i], sizes[i]);
        EXPECT_DOUBLE_EQ(UnitCentimetres(i), sizes[i]);
        EXPECT_DOUBLE_EQ(UnitDefaultScale(i), scales[i]) << shortNames[i];
        EXPECT_EQ(UnitIndexFromShortName(shortNames[i]), i);
        EXPECT_EQ(UnitIndexFromLongName(longNames[i]), i);
    }
    EXPECT_EQ(UnitIndexFromShortName("CM"), -1);  // names compare exactly
    EXPECT_EQ(UnitIndexFromLongName("inch"), -1);
    EXPECT_DOUBLE_EQ(UnitCentimetres(8), 1);
    EXPECT_DOUBLE_EQ(UnitCentimetres(-1), 1);
    EXPECT_DOUBLE_EQ(UnitDefaultScale(99), 1);
}

TEST_F(LengthUnitsTest, ResetTakesTheDefaultUnitSetting)
{
    Options().DefaultUnit = "ft";
    CPlProjectUnits units;
    EXPECT_EQ(units.UnitIndex, kPlUnitFt);
    EXPECT_EQ(units.UnitName, CPlStringA("ft"));
    EXPECT_FALSE(units.SubUnitMoves);
    EXPECT_EQ(units.DecimalPrecision, 2);
    EXPECT_EQ(units.InchesPrecision, 4);
    EXPECT_DOUBLE_EQ(units.BaseZoom, 1.0);

    units.SetUnitName("furlong");  // unknown: the index stays
    EXPECT_EQ(units.UnitIndex, kPlUnitFt);
    units.SetUnitName("\"");
    EXPECT_EQ(units.UnitIndex, kPlUnitInch);

    Options().DefaultUnit = "parsec";
    units.Reset();
    EXPECT_EQ(units.UnitIndex, kPlUnitCm);
}

TEST_F(LengthUnitsTest, RoundingFollowsTheProjectPrecision)
{
    struct Row {
        int unit;
        bool subUnit;
        int decimals;
        bool feetInEdit;
        int kind;
        double value;
        double expected;
    } rows[] = {
        {kPlUnitCm, false, 2, true, kPlRoundPosition, 12.5, 13},
        {kPlUnitCm, false, 2, true, kPlRoundPosition, -12.5, -13},
        {kPlUnitCm, false, 2, true, kPlRoundSize, 12.49, 12},
        {kPlUnitInch, false, 2, true, kPlRoundSize, 10.5, 11},  // whole units first
        {kPlUnitInch, true, 2, true, kPlRoundSize, 10.03, 10.0},
        {kPlUnitInch, true, 2, true, kPlRoundSize, 10.04, 10.06},  // 10.0625 to hundredths
        {kPlUnitInch, true, 2, true, 7, 10.04, 10.06},  // any kind but 4 is a size
        {kPlUnitInch, true, 2, true, kPlRoundPosition, 10.03, 10.03},
        {kPlUnitInch, true, 2, false, kPlRoundSize, 10.03, 10.03},
        {kPlUnitInch, true, 1, true, kPlRoundPosition, 10.03, 10.0},
        {kPlUnitCm, true, 1, true, kPlRoundSize, 3.14159, 3.1},
        {kPlUnitCm, true, 1, true, kPlRoundPosition, -3.16, -3.2},
        {kPlUnitCm, true, 2, true, kPlRoundSize, 3.14159, 3.14},
        {kPlUnitCm, true, 3, true, kPlRoundSize, 3.146, 3.15},  // any other precision: hundredths
        {kPlUnitM, true, 2, true, kPlRoundSize, -0.006, -0.01},
    };
    for (const Row& row : rows) {
        Options().ConvertFeetInEdit = row.feetInEdit;
        CPlProjectUnits units;
        units.UnitIndex = row.unit;
        units.SubUnitMoves = row.subUnit;
        units.DecimalPrecision = row.decimals;
        double value = row.value;
        units.RoundValue(value, row.kind);
        EXPECT_DOUBLE_EQ(value, row.expected) << row.value << " unit " << row.unit << " kind " << row.kind;
    }
}

TEST_F(LengthUnitsTest, PointsRoundEachCoordinateAlone)
{
    CPlProjectUnits units;
    units.SubUnitMoves = true;
    units.DecimalPrecision = 1;
    double x = 1.26;
    double y = -7.36;
    units.RoundPoint(x, y, kPlRoundPosition);
    EXPECT_DOUBLE_EQ(x, 1.3);
    EXPECT_DOUBLE_EQ(y, -7.4);
    CPlDPoint p(2.04, 2.06);
    units.RoundDPoint(p, kPlRoundSize);
    EXPECT_DOUBLE_EQ(p.x, 2.0);
    EXPECT_DOUBLE_EQ(p.y, 2.1);

    units.InchesPrecision = 40;  // a value out of any sensible range stays defined
    units.UnitIndex = kPlUnitInch;
    double v = 1.5;
    units.RoundValue(v, kPlRoundSize);
    EXPECT_FALSE(v != v);
}

TEST_F(LengthUnitsTest, AreaUnitForTheProjectUnit)
{
    struct Row {
        int unit;
        const char* setting;
        int expected;
    } rows[] = {
        {kPlUnitCm, "ft", kPlUnitM},     {kPlUnitMm, "", kPlUnitM},         {kPlUnitInch, "m", kPlUnitFt},
        {kPlUnitM, "ft", kPlUnitFt},     {kPlUnitM, "inches", kPlUnitInch}, {kPlUnitM, "", kPlUnitM},
        {kPlUnitYd, "acres", kPlUnitYd},  // names no unit: ignored
        {kPlUnitKm, "\"", kPlUnitKm},  // short names are not the setting's form
    };
    for (const Row& row : rows) {
        Options().RoomStatUnit = row.setting;
        CPlProjectUnits units;
        units.UnitIndex = row.unit;
        EXPECT_EQ(units.GetAreaUnit(), row.expected) << row.unit << " " << row.setting;
    }
}

TEST_F(LengthUnitsTest, CurrentUnitComesFromTheCoreOrTheDefaultUnit)
{
    struct Core : IPlDocumentCore {
        int CurrentUnitIndex() override { return kPlUnitYd; }
    } core;
    Options().DefaultUnit = "mm";
    EXPECT_EQ(CurrentProjectUnitIndex(), kPlUnitMm);
    Options().DefaultUnit = "xx";
    EXPECT_EQ(CurrentProjectUnitIndex(), kPlUnitCm);
    SetDocumentCore(&core);
    EXPECT_EQ(CurrentProjectUnitIndex(), kPlUnitYd);
    SetDocumentCore(nullptr);
}

}  // namespace
