// What the AAX host sees of the effect's parameters: the master bypass and one parameter per
// effect parameter, their identifiers, names, steps and flags, the taper, value texts made by the
// effect from a display probe, and values flowing both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "aax/aax_display_delegates.h"
#include "tests/aax/aax_fixture.h"

namespace tapestrine::bridge::testing {
namespace {

// Names and labels go into the fake before the instance is made; the long-name test makes a new
// instance after changing a name.
class AaxParametersTest : public AaxInstanceTest {
protected:
    void SetUp() override {
        control.names = std::vector<std::string>(216, "Name");
        control.names[0] = "POWER";
        // Per the row table below, this name gives a parameter that is not automatable.
        control.names[8] = "-----";
        control.names[12] = "PhaseMod";
        control.names[215] = "VarRev";
        // Labels are the units appended to value texts, such as Deg in the probe test.
        control.labels = std::vector<std::string>(216, "");
        control.labels[12] = "Deg";
        control.labels[1] = "dB";
        host = instance();
    }
    AAX_IEffectParameters& params() { return host->parameters(); }
    // Reads the host text for the current value with no length limit; a failing call is reported,
    // but the test goes on with whatever the string holds.
    std::string text(AAX_CParamID id, int32_t maxLength = -1) {
        AAX_CString s;
        EXPECT_EQ(params().GetParameterValueString(id, &s, maxLength), AAX_SUCCESS);
        return s.StdString();
    }

    std::unique_ptr<aax_testing::HostedInstance> host;
};

// 217 parameters: the bypass at position 0, then effect parameter n at position n+1, identified
// and named as n, colon, space, name; the four-character name is a plain cut, so 12: PhaseMod
// keeps only its first four characters.
TEST_F(AaxParametersTest, MasterBypassThenOneParameterPerEffectParameter) {
    int32_t count = 0;
    ASSERT_EQ(params().GetNumberOfParameters(&count), AAX_SUCCESS);
    ASSERT_EQ(count, 217);
    struct Row {
        int32_t position;
        const char* identifier;
        const char* name;
        const char* shortName;  // the four-character name
        int32_t steps;
        AAX_EParameterType type;
        bool automatable;
    };
    const Row rows[] = {
        {0, "MasterBypassID", "Master Bypass", "Mast", 2, AAX_eParameterType_Discrete, true},
        {1, "0: POWER", "0: POWER", "0: P", 100, AAX_eParameterType_Continuous, true},
        {9, "8: -----", "8: -----", "8: -", 100, AAX_eParameterType_Continuous, false},
        {13, "12: PhaseMod", "12: PhaseMod", "12: ", 100, AAX_eParameterType_Continuous, true},
        {216, "215: VarRev", "215: VarRev", "215:", 100, AAX_eParameterType_Continuous, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.identifier);
        AAX_CString id, name, shortName;
        ASSERT_EQ(params().GetParameterIDFromIndex(r.position, &id), AAX_SUCCESS);
        EXPECT_EQ(id.StdString(), r.identifier);
        ASSERT_EQ(params().GetParameterName(r.identifier, &name), AAX_SUCCESS);
        EXPECT_EQ(name.StdString(), r.name);
        ASSERT_EQ(params().GetParameterNameOfLength(r.identifier, &shortName, 4), AAX_SUCCESS);
        EXPECT_EQ(shortName.StdString(), r.shortName);
        int32_t steps = 0;
        AAX_EParameterType type{};
        // Each output starts at a value the expectation would reject, so a getter that writes
        // nothing fails the test.
        bool automatable = !r.automatable;
        double defaultValue = -1.0;
        params().GetParameterNumberOfSteps(r.identifier, &steps);
        params().GetParameterType(r.identifier, &type);
        params().GetParameterIsAutomatable(r.identifier, &automatable);
        params().GetParameterDefaultNormalizedValue(r.identifier, &defaultValue);
        EXPECT_EQ(steps, r.steps);
        EXPECT_EQ(type, r.type);
        EXPECT_EQ(automatable, r.automatable);
        EXPECT_EQ(defaultValue, 0.0);
    }
    // atoi reads the leading number of each identifier, which must be the position minus one for
    // every parameter.
    for (int32_t i = 1; i < count; ++i) {
        AAX_CString id;
        params().GetParameterIDFromIndex(i, &id);
        EXPECT_EQ(std::atoi(id.Get()), i - 1) << id.StdString();
    }
    EXPECT_EQ(text(kMasterBypassID), "Off");
}

// Identifiers are capped at 31 characters: the 5-character prefix for index 100 leaves room for 26
// of the 40 letters, while the name keeps all 40.
TEST_F(AaxParametersTest, LongNamesAreCutTo31Characters) {
    control.names[100] = std::string(40, 'L');
    auto longer = instance();
    AAX_CString id, name;
    longer->parameters().GetParameterIDFromIndex(101, &id);
    EXPECT_EQ(id.StdString(), "100: " + std::string(26, 'L'));
    longer->parameters().GetParameterName(id.Get(), &name);
    EXPECT_EQ(name.StdString(), "100: " + std::string(40, 'L'));  // names come from the processor uncut
}

// The taper clamps both ways and does no rounding; on the range -10 to 30, normalized 0.25 is -10
// + 0.25*40 = 0 and real 20 is (20+10)/40 = 0.75.
TEST_F(AaxParametersTest, TaperKeepsValuesWithinZeroToOneWithoutRounding) {
    const AAX_CLinearTaperNoRounding<float, -1> taper(0.0f, 1.0f);
    EXPECT_EQ(taper.NormalizedToReal(1.25), 1.0f);
    EXPECT_EQ(taper.NormalizedToReal(-3.0), 0.0f);
    EXPECT_EQ(taper.NormalizedToReal(0.3), float(0.3));
    EXPECT_EQ(taper.RealToNormalized(-0.5f), 0.0);
    EXPECT_EQ(taper.RealToNormalized(2.0f), 1.0);
    EXPECT_EQ(taper.RealToNormalized(0.123f), double(0.123f));
    // A NaN is not clamped but passed through as NaN.
    EXPECT_TRUE(std::isnan(taper.ConstrainRealValue(std::numeric_limits<float>::quiet_NaN())));
    std::unique_ptr<AAX_ITaperDelegate<float>> clone(taper.Clone());
    EXPECT_EQ(clone->GetMinimumValue(), 0.0f);
    EXPECT_EQ(clone->GetMaximumValue(), 1.0f);
    const AAX_CLinearTaperNoRounding<float, -1> wide(-10.0f, 30.0f);
    EXPECT_EQ(wide.NormalizedToReal(0.25), 0.0f);
    EXPECT_EQ(wide.RealToNormalized(20.0f), 0.75);
}

// Value text is made by sending the effect a probe buffer and appending the parameter's label; one
// probe goes out per request.
TEST_F(AaxParametersTest, ValueTextComesFromTheEffectThroughAProbe) {
    AAX_CString s;
    control.displayBuffers.clear();
    ASSERT_EQ(params().GetParameterStringFromValue("12: PhaseMod", 0.75, &s, -1), AAX_SUCCESS);
    EXPECT_EQ(s.StdString(), "probe 12 0.75Deg");
    ASSERT_EQ(control.displayBuffers.size(), 1u);
    const std::array<uint8_t, 9> expected = {0x31, 0x45, 0x41, 0x44, 0x00, 0x00, 0x40, 0x3f, 0x00};  // "1EAD", 0.75f
    EXPECT_EQ(control.displayBuffers[0], expected);

    // A maximum length: the delegate's text is the same; the unit follows only where it fits.
    ASSERT_EQ(params().GetParameterStringFromValue("12: PhaseMod", 0.75, &s, 20), AAX_SUCCESS);
    EXPECT_EQ(s.StdString(), "probe 12 0.75Deg");
    // The text with its unit is 16 characters: it fits in 20, but in 14 the unit is left off and
    // the 13-character value text stays.
    ASSERT_EQ(params().GetParameterStringFromValue("12: PhaseMod", 0.75, &s, 14), AAX_SUCCESS);
    EXPECT_EQ(s.StdString(), "probe 12 0.75");
    // The parameter's current value is probed as well (the refresh brought it from the effect).
    bridgeOf(*host).setEffectParameter(1, 0.5f);
    goLive(*host);
    EXPECT_EQ(text("1: Name"), "probe 1 0.50dB");
}

// When the effect fills the whole probe buffer without a terminator, the text is exactly the
// buffer's size, never more.
TEST_F(AaxParametersTest, ProbeAnswerIsReadNoFurtherThanItsBuffer) {
    control.displayWithoutTerminator = true;
    AAX_CString s;
    ASSERT_EQ(params().GetParameterStringFromValue("0: POWER", 0.5, &s, -1), AAX_SUCCESS);
    EXPECT_EQ(s.StdString(), std::string(kDisplayProbeBufferSize, 'x'));
}

// Every typed text, whether a plain number, one with a unit, garbage or empty, succeeds and yields
// 0, overwriting the 0.9 put in first.
TEST_F(AaxParametersTest, TypedValueBecomesZero) {
    for (const char* typed : {"12", "-6.0Deg", "bogus", ""}) {
        double value = 0.9;
        EXPECT_EQ(params().GetParameterValueFromString("12: PhaseMod", &value, AAX_CString(typed)), AAX_SUCCESS)
            << typed;
        EXPECT_EQ(value, 0.0) << typed;
    }
}

// Until the first refresh, host writes are muted and the effect keeps 0; afterwards writes arrive,
// values above 1 are clamped to 1, and exactly two writes reach the effect.
TEST_F(AaxParametersTest, HostValueReachesTheEffectOnceLive) {
    ASSERT_EQ(params().SetParameterNormalizedValue("12: PhaseMod", 0.4), AAX_SUCCESS);
    EXPECT_EQ(bridgeOf(*host).getEffectParameter(12), 0.0f);  // muted before the first refresh
    goLive(*host);
    control.parameterWrites.clear();
    ASSERT_EQ(params().SetParameterNormalizedValue("12: PhaseMod", 0.4), AAX_SUCCESS);
    EXPECT_EQ(bridgeOf(*host).getEffectParameter(12), 0.4f);
    double value = 0.0;
    params().GetParameterNormalizedValue("12: PhaseMod", &value);
    // The stored value is the float the effect holds, so it reads back as 0.4f, not the double
    // 0.4.
    EXPECT_EQ(value, double(0.4f));
    ASSERT_EQ(params().SetParameterNormalizedValue("12: PhaseMod", 1.5), AAX_SUCCESS);  // kept within 0..1
    EXPECT_EQ(bridgeOf(*host).getEffectParameter(12), 1.0f);
    EXPECT_EQ(control.parameterWrites, (std::vector<std::pair<VstInt32, float>>{{12, 0.4f}, {12, 1.0f}}));
    // An identifier naming no parameter is refused.
    EXPECT_EQ(params().SetParameterNormalizedValue("12: Nothing", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_TRUE(host->controller().posted().empty());  // the host's own writes are not echoed to it
}

// The effect's automation reaches the host on the parameter of that index; the framework and the
// wrapper each hand it back to the effect once: the echo is kept, two writes.
TEST_F(AaxParametersTest, EffectAutomationReachesTheHostOnItsIdentifier) {
    goLive(*host);
    control.parameterWrites.clear();
    AEffect* e = bridgeOf(*host).effect;
    // Automation for index 12 at 0.25, sent the way the effect itself would report it.
    hostCallback(e, audioMasterAutomate, 12, 0, nullptr, 0.25f);
    const auto posted = host->controller().posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].identifier, "12: PhaseMod");
    EXPECT_EQ(posted[0].value, 0.25);
    EXPECT_EQ(control.parameterWrites, (std::vector<std::pair<VstInt32, float>>{{12, 0.25f}, {12, 0.25f}}));
    double value = 0.0;
    params().GetParameterNormalizedValue("12: PhaseMod", &value);
    EXPECT_EQ(value, 0.25);
}

TEST_F(AaxParametersTest, RefreshTellsTheHostEveryParameterInOrder) {
    // Values cycle through i%10/10, so parameter 23 is 0.3; the refresh must post all 216 in index
    // order with exactly these values.
    for (int i = 0; i < 216; ++i) bridgeOf(*host).setEffectParameter(i, float(i % 10) / 10.0f);
    control.parameterWrites.clear();
    bridgeOf(*host).refreshFromEffect();
    const auto posted = host->controller().posted();
    ASSERT_EQ(posted.size(), 216u);
    for (int i = 0; i < 216; ++i) {
        EXPECT_EQ(std::atoi(posted[size_t(i)].identifier.c_str()), i);
        EXPECT_EQ(posted[size_t(i)].value, double(float(i % 10) / 10.0f));
    }
    EXPECT_TRUE(control.parameterWrites.empty());  // the echoes were muted
}

// From the no-entry build the instance gets only the bypass and shows one message box without a
// caption.
TEST_F(AaxParametersTest, WithoutEffectOnlyTheBypassIsThere) {
    RelocatedModule none(kFakeNoEntryFolder);
    auto empty = instance();
    int32_t count = 0;
    empty->parameters().GetNumberOfParameters(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(boxes.messages, std::vector<std::string>{"Plug-in core lib failed to load."});
}

}  // namespace
}  // namespace tapestrine::bridge::testing
