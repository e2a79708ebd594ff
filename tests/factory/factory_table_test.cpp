// The factory table's values: the programs whose values are fixed hold exactly those, the templates
// hold what they must, every program keeps the ranges a stored program may hold, values are the
// nearest floats of the table's decimals, and no two programs repeat each other except the "*init"
// copies.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/factory/program_reading.h"

using namespace tapestrine;

namespace {

using namespace tapestrine::factory::testing;

using Changes = std::map<int32_t, double>;

// Maps consecutive parameter indexes, starting at first, to the values in order, so run8(kPanTap0,
// {0, 1}) gives kPanTap0 -> 0 and kPanTap0 + 1 -> 1; it relies on each per-tap family being
// numbered contiguously, and fewer than eight values cover only the first taps.
Changes run8(int32_t first, std::initializer_list<double> values) {
    Changes c;
    int32_t i = first;
    for (double v : values) c[i++] = v;
    return c;
}

// std::map::insert leaves an existing key alone, so when two parts name the same parameter the
// earlier part's value wins.
Changes join(std::initializer_list<Changes> parts) {
    Changes all;
    for (const Changes& part : parts) all.insert(part.begin(), part.end());
    return all;
}

// The programs whose every value is given: program 0 and its copies change nothing, 2-5 change
// exactly these values (written out again here from their list, not taken from the generator).
std::vector<std::pair<int, Changes>> fixedPrograms() {
    // These decimals are turned into floats with static_cast below, so each must be written as the
    // table writes it for the exact comparison to hold.
    const Changes simpleDelay = {{kTimeTempoSync, 1},
                                 {kZoomDelay, 7},
                                 {kDelayTimeTap0, 0.0625},
                                 {kAmtTap0, 0.37782},
                                 {kTypeFilter1, 0.285714},
                                 {kResoBandFilter0, 0.103972},
                                 {kResoBandFilter1, 0.108732},
                                 {kTapToFB0, 1},
                                 {kSelectFB, 0},
                                 {kGainFB, 0.125},
                                 {kResoBandFilterFB, 0.5}};
    const Changes filterDelay = {{kTimeTempoSync, 1},
                                 {kZoomDelay, 7},
                                 {kNumMod, 0.75},
                                 {kFreqMod, 0.042481},
                                 {kSourceMod, 0.111111},
                                 {kSpeedMod, 0.438356},
                                 {kActiveMod, 1},
                                 {kDelayTimeTap0, 0.0625},
                                 {kAmtTap0, 0.5},
                                 {kTypeFilter1, 0.285714},
                                 {kCutFilter0, 0.652055},
                                 {kResoBandFilter0, 0.666667},
                                 {kResoBandFilter1, 0.108732},
                                 {kDepthFilter0, 0},
                                 {kActiveFilter0, 1},
                                 {kTapToFB0, 1},
                                 {kSelectFB, 0.125},
                                 {kResoBandFilterFB, 0.5}};
    // run8(kOnOffTap1, ...) with seven ones switches on taps 1 through 7; tap 0's switch is not
    // listed and so must keep its default.
    const Changes pingPong = join({
        {{kTimeTempoSync, 1},    {kCurrentTempo, 0.221875},
         {kZoomDelay, 7},        {kSyncMod, 1},
         {kFreqMod, 0.126684},   {kSourceMod, 1},
         {kSpeedMod, 0.287671},  {kWaveMod, 0.5},
         {kActiveMod, 1},        {kDampRev, 0.914079},
         {kAmtTap3, 1},          {kModeFB, 1},
         {kTapToFB3, 1},         {kSelectFB, 0},
         {kGainFB, 0.425093},    {kPanRFB, 0},
         {kPanLFB, 1},           {kCutFilterFB, 0},
         {kResoBandFilterFB, 0}, {kActiveFB, 1}},
        run8(kDelayTimeTap0, {0.018563, 0.037129, 0.055692, 0.074257, 0.09282, 0.111386, 0.129949, 0.148515}),
        run8(kPanTap0, {0, 1, 0, 1, 0, 1, 0, 1}),
        run8(kOnOffTap1, {1, 1, 1, 1, 1, 1, 1}),
    });
    const Changes flange = join({
        {{kInputGain, 0.333333},
         {kOutputGain, 0.371499},
         {kOutputMix, 1},
         {kTimeTempoSync, 0},
         {kZoomDelay, 0},
         {kDampRev, 0.5},
         {kAmtRev, 0.506301},
         {kTapToFB2, 1},
         {kResoBandFilterFB, 0.5}},
        run8(kDelayTimeTap0, {0.000249, 0.000499, 0.000751, 0.001001, 0.00125, 0.001499, 0.001749, 0.002001}),
        run8(kAmtTap0, {0.942503, 0.942503, 0.942503, 0.942503, 0.942503, 0.942503, 0.942503, 0.942503}),
        run8(kResoBandFilter0, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}),
        run8(kOnOffTap1, {1, 1, 1, 1, 1, 1, 1}),
    });
    // An empty change set means every one of the kNumParams values must equal its default.
    std::vector<std::pair<int, Changes>> programs = {{0, {}},          {1, {}},       {2, simpleDelay},
                                                     {3, filterDelay}, {4, pingPong}, {5, flange}};
    // Programs 144 to 151 are eight more untouched copies; with program 1 they make the nine
    // copies that the duplicate test allows.
    for (int i = 144; i <= 151; ++i) programs.push_back({i, {}});
    return programs;
}

// Every parameter is compared, not only the listed ones, so any stray change in the table, or any
// listed change it lacks, fails here.
TEST(FactoryTable, FixedProgramsHoldTheDefaultsWithExactlyTheirChanges) {
    for (const auto& [index, changes] : fixedPrograms()) {
        const Program p = readProgram(index);
        for (int32_t k = 0; k < kNumParams; ++k) {
            const auto change = changes.find(k);
            // The listed double is rounded to float, so this matches a table that stores the
            // nearest float of the same decimal.
            const float expected = change == changes.end() ? parameterDefault(k) : static_cast<float>(change->second);
            EXPECT_EQ(p[k], expected) << index << " \"" << p.name << "\" " << parameterIndexName(k);
        }
    }
}

// Programs 6-9 are templates: a few values are given, and how many values they change in all.
TEST(FactoryTable, TemplatesHoldTheirGivenValuesAndChangeTheirNumberOfValues) {
    // changedValues counts every parameter that differs from its default, the given ones included,
    // so extra or missing changes beyond the given values are caught as a wrong count.
    struct Template {
        int index;
        int changedValues;
        Changes given;
    };
    const Template templates[] = {
        {6, 73,
         join({run8(kOnOffTap0, {1, 1, 1, 1}),
               run8(kDelayTimeTap0, {0.0625, 0.125, 0.1875, 0.25}),
               run8(kAmtTap0, {0.205, 0.205, 0.205, 0.205}),
               {{kTimeTempoSync, 1}, {kZoomDelay, 8}}})},
        {7, 81,
         join({run8(kOnOffTap0, {1, 1, 1, 1, 1, 1}),
               run8(kAmtTap0, {0.205, 0.205, 0.205, 0.205, 0.205, 0.205}),
               run8(kPanTap0, {0.2, 0.805, 0.2, 0.805, 0.2, 0.805}),
               {{kDelayTimeTap0, 0.003094}, {kDelayTimeTap5, 0.05229}, {kTimeTempoSync, 0}, {kZoomDelay, 1}}})},
        {8, 87,
         join({run8(kActiveFilter0, {1, 1, 1, 1}),
               {{kOnOffTap0, 1}, {kOnOffTap1, 1}, {kActiveMod, 1}, {kActiveFB, 1}, {kZoomDelay, 0}}})},
        {9, 100,
         join({run8(kActiveFilter0, {1, 1, 1, 1, 1, 1, 1, 1}),
               {{kOnOffTap0, 1},
                {kOnOffTap1, 1},
                {kTypeRev, 1},
                {kLinkTap2, 1},
                {kLinkTap3, 1},
                {kTapToFB7, 1},
                {kZoomDelay, 2}}})},
    };
    // The given values are compared exactly; the rest of each template is only constrained through
    // the changed count and, for program 7, the ordering of its delays.
    for (const Template& t : templates) {
        const Program p = readProgram(t.index);
        for (const auto& [k, value] : t.given)
            EXPECT_EQ(p[k], static_cast<float>(value)) << t.index << " \"" << p.name << "\" " << parameterIndexName(k);
        int changed = 0;
        // Each comparison adds 1 when the value differs from its default and 0 when it matches.
        for (int32_t k = 0; k < kNumParams; ++k) changed += p[k] != parameterDefault(k);
        EXPECT_EQ(changed, t.changedValues) << t.index << " \"" << p.name << "\"";
        // Delays between the given first and last grow from one tap to the next.
        if (t.index == 7) {
            // Only taps 0 and 5 have given delays, so taps 1 to 4 are checked just to rise
            // strictly from one tap to the next.
            for (int tap = 1; tap < 6; ++tap) EXPECT_GT(p.tap(kDelayTimeTap0, tap), p.tap(kDelayTimeTap0, tap - 1));
        }
    }
}

// Values a stored program may hold: nothing negative, everything within 0..1 except the graph
// range (whole numbers 0..18; 0.5625 in programs 66, 69 and 80) and the feedback mode (0, 1, 2;
// 2 in program 140 only); switches exactly 0 or 1, POWER on.
TEST(FactoryTable, EveryProgramKeepsTheRangesOfAStoredProgram) {
    // Single switches that must hold exactly 0 or 1.
    std::set<int32_t> zeroOrOne = {kOnOff,       kSynchroMod, kActiveMod,      kModeRev,     kTypeRev,  kActiveRev,
                                   kTapTempoPad, kLinkPanFB,  kActiveFilterFB, kActiveDrvFB, kActiveFB, kVARiationRev};
    // Each per-tap switch family is added for all eight taps as family + t, again relying on
    // contiguous numbering.
    for (int32_t family : {kAmtPostTap0, kPhaseFilter0, kActiveFilter0, kPrePostDrv0, kActiveDrv0, kActiveRev0,
                           kOnOffTap0, kLinkTap0, kTapToFB0})
        for (int t = 0; t < kTaps; ++t) zeroOrOne.insert(family + t);
    // The only programs allowed a fractional zoom value.
    const std::set<int> oddZoom = {66, 69, 80};

    // Walks the whole table, not just the programs a given build renders.
    for (int index = 0; index < kFactoryProgramCount; ++index) {
        const Program p = readProgram(index);
        const std::string where = std::to_string(index) + " \"" + p.name + "\" ";
        EXPECT_EQ(p[kOnOff], 1.0f) << where;
        for (int32_t k = 0; k < kNumParams; ++k) {
            const float v = p[k];
            // ASSERT ends the whole test at the first negative value, so later programs are not
            // checked after one fails.
            ASSERT_GE(v, 0.0f) << where << parameterIndexName(k);
            // Zoom and feedback mode are tested before the switch set, so their own rules apply to
            // them and the 0..1 limit does not.
            if (k == kZoomDelay) {
                if (oddZoom.count(index)) {
                    EXPECT_EQ(v, 0.5625f) << where;
                } else {
                    // 7.0 passes, while 0.5625 or 19.0 fails in any program outside the three
                    // listed.
                    EXPECT_TRUE(v == std::floor(v) && v <= 18.0f) << where << "ZoomDel " << v;
                }
            } else if (k == kModeFB) {
                // A value of 2 is accepted only in program 140; anywhere else only 0 or 1.
                EXPECT_TRUE(v == 0.0f || v == 1.0f || (v == 2.0f && index == 140)) << where << "ModeFB " << v;
            } else if (zeroOrOne.count(k)) {
                EXPECT_TRUE(v == 0.0f || v == 1.0f) << where << parameterIndexName(k) << " " << v;
            } else {
                EXPECT_LE(v, 1.0f) << where << parameterIndexName(k);
            }
        }
    }
    // Confirms that program 140 really holds 2, so the exception above is not allowed without
    // being used.
    EXPECT_EQ(readProgram(140)[kModeFB], 2.0f);
}

// The table holds decimals; each is stored as the float nearest to it, not cut towards zero.
TEST(FactoryTable, ValuesAreTheNearestFloatsOfTheirDecimals) {
    // Each case pairs a program and a parameter with the decimal the table gives for it.
    const struct {
        int program;
        int32_t index;
        double decimal;
    } cases[] = {{2, kAmtTap0, 0.37782}, {4, kGainFB, 0.425093}, {5, kAmtTap7, 0.942503}, {5, kOutputGain, 0.371499}};
    for (const auto& c : cases) {
        const float stored = readProgram(c.program)[c.index];
        // If the decimal were exactly representable, the neighbour checks below would pass
        // trivially, so each case must need rounding.
        EXPECT_NE(double(stored), c.decimal) << "no float holds " << c.decimal << " exactly";
        // The stored float is the nearest one only if neither of its neighbours lies closer to the
        // decimal; a value cut towards zero fails this whenever the decimal lies nearer the float
        // just above it.
        const double error = std::abs(double(stored) - c.decimal);
        // nextafter towards 2.0f gives the next float up, and towards -2.0f the next float down.
        EXPECT_LE(error, std::abs(double(std::nextafter(stored, 2.0f)) - c.decimal)) << c.decimal;
        EXPECT_LE(error, std::abs(double(std::nextafter(stored, -2.0f)) - c.decimal)) << c.decimal;
    }
}

TEST(FactoryTable, OnlyTheInitCopiesRepeatAnotherProgram) {
    // std::map orders std::array keys lexicographically, so programs with identical values share
    // one key; emplace keeps the first index stored and reports the clash through inserted.
    std::map<std::array<float, kNumParams>, int> seen;
    const std::set<int> initCopies = {1, 144, 145, 146, 147, 148, 149, 150, 151};
    // Program 0 is read first, so it always owns its key and each exact copy finds index 0 already
    // there.
    for (int index = 0; index < kFactoryProgramCount; ++index) {
        const Program p = readProgram(index);
        const auto [at, inserted] = seen.emplace(p.v, index);
        if (initCopies.count(index)) {
            // A copy that drifted from program 0 would be inserted under its own index and fail
            // here.
            EXPECT_EQ(at->second, 0) << index << " is a copy of program 0";
        } else {
            // Any other program that matches an earlier one shows both indexes and names.
            EXPECT_TRUE(inserted) << index << " \"" << p.name << "\" repeats " << at->second << " \""
                                  << factoryProgramName(at->second) << "\"";
        }
    }
}

// Covers one index below the table, the first index past its end and one far past it.
TEST(FactoryTable, IndexesOutsideTheTableGiveNoNameAndWriteNothing) {
    for (int index : {-1, kFactoryProgramCount, 100000}) {
        EXPECT_STREQ(factoryProgramName(index), "") << index;
        std::array<float, kNumParams> values;
        // The -3 fill shows whether the call wrote anything, since no stored program holds a
        // negative value.
        values.fill(-3.0f);
        factoryProgramValues(index, values.data());
        for (float v : values) ASSERT_EQ(v, -3.0f) << index;
    }
    // A null destination with a valid index is only called; the test checks nothing afterwards and
    // passes if the call returns.
    factoryProgramValues(0, nullptr);
}

}  // namespace
