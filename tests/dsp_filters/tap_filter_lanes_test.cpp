// The vector form of the tap stages against the scalar reference, and the stages under hostile
// signals: four taps per instruction must give exactly what one tap at a time gives, for every
// kind, drive setting and modulation, also while kinds change and glides run; and no value at
// all may take a table index outside its table or leave the filters unable to recover.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "tests/dsp_filters/filter_fixture.h"

namespace tapestrine::dsp::testing {
namespace {

// Every lane different: kind, Q, gain and glide targets apart from the glided values, filter and
// drive switches, knee, modulation amounts and LFO output.
void randomise(TapBank& b, std::mt19937& gen) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int j = 0; j < 8; ++j) {
        const int32_t kind = int32_t(gen() % kFilterKindCount);
        const float gain = std::pow(10.0f, (36.0f * unit(gen) - 18.0f) / 20.0f);
        setFilter(b, j, kind, 20.0f * std::pow(2.0f, 9.965784f * unit(gen)),
                  std::pow(10.0f, (43.0f * unit(gen) - 3.0f) / 20.0f), gain);
        b.filter.filterGain[j] = gain * (0.5f + unit(gen));
        b.filter.filterGainRoot[j] = std::sqrt(2.0f * b.filter.filterGain[j]);
        const bool filterOn = gen() % 2;
        b.filter.filterWet[j] = filterOn ? 1.0f : 0.0f;
        b.filter.filterDry[j] = filterOn ? 0.0f : 1.0f;
        setDrive(b, j, gen() % 3 != 0, gen() % 2, std::pow(10.0f, 2.0f - 3.0f * unit(gen)));
        b.cutoff.modAmountA[j] = 2.0f * unit(gen) - 1.0f;
        b.cutoff.modAmountB[j] = 2.0f * unit(gen) - 1.0f;
        b.cutoff.lfoPhaseSelect[j] = float(gen() % 2);
    }
}

// The history of a filter that is off is never heard (switching it on clears it), and the vector
// form may move it along with the other lanes of its run: only the histories of filters that are
// on must agree.
bool sameBank(const TapBank& a, const TapBank& b) {
    const auto same = [](const Lanes8& x, const Lanes8& y) {
        for (int j = 0; j < 8; ++j)
            if (!sameFloat(x[j], y[j])) return false;
        return true;
    };
    for (int k = 0; k < kFilterStateSlots; ++k) {
        for (int j = 0; j < 8; ++j) {
            if (a.filter.filterWet[j] != 0.0f && !sameFloat(a.filter.filterState[k][j], b.filter.filterState[k][j]))
                return false;
        }
    }
    return same(a.filter.filterGainSmoothed, b.filter.filterGainSmoothed) &&
           same(a.filter.filterGainRootSmoothed, b.filter.filterGainRootSmoothed) &&
           same(a.cutoff.tapCutoffTarget, b.cutoff.tapCutoffTarget) &&
           same(a.cutoff.tapCutoffSmoothed, b.cutoff.tapCutoffSmoothed);
}

TEST(TapStageLanes, VectorFormEqualsTheScalarReferenceBitForBit) {
    const Tables t(48000.0f);
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> signal(-2.0f, 2.0f);
    for (int round = 0; round < 8; ++round) {
        TapBank vector, scalar;
        randomise(vector, gen);
        std::memcpy(static_cast<void*>(&scalar), &vector, sizeof vector);
        for (int n = 0; n < 4000; ++n) {
            if (n == 2000) {  // kinds change on the way: each lane's weights follow at the next sample
                for (int j = 0; j < 8; j += 3) vector.filter.filterKind[j] = scalar.filter.filterKind[j] = (n + j) % 9;
            }
            const Modulation m{signal(gen) / 2, std::sin(float(n) / 300.0f), std::cos(float(n) / 170.0f)};
            alignas(16) float inL[8];
            alignas(16) float inR[8];
            alignas(16) float on[8];
            alignas(16) float vL[8];
            alignas(16) float vR[8];
            alignas(16) float sL[8];
            alignas(16) float sR[8];
            for (int j = 0; j < 8; ++j) {
                inL[j] = signal(gen);
                inR[j] = signal(gen);
                on[j] = (j + round) % 4 ? 1.0f : 0.0f;
            }
            stepBank<Vec4>(vector, t, m, inL, inR, on, vL, vR);
            stepBank<Scalar>(scalar, t, m, inL, inR, on, sL, sR);
            for (int j = 0; j < 8; ++j) {
                ASSERT_TRUE(sameFloat(vL[j], sL[j]) && sameFloat(vR[j], sR[j]))
                    << "round " << round << " sample " << n << " tap " << j;
            }
        }
        EXPECT_TRUE(sameBank(vector, scalar)) << "round " << round;
    }
}

// Values no signal should carry, in the input and in the modulation. The tables are buffers of
// their exact sizes, so an index outside one is a sanitizer report.
TEST(TapStageLanes, HostileValuesKeepEveryIndexInItsTableAndTheFiltersRecoverAfterAReset) {
    const Tables t(44100.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float hostile[] = {
        nan, inf, -inf, 1e30f, -1e30f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};
    std::mt19937 gen(3);
    TapBank b;
    randomise(b, gen);
    for (int j = 0; j < 8; ++j) b.cutoff.filterCutoffHz[j] = j % 2 ? 20.0f : 20000.0f;  // both ends, modulated beyond
    alignas(16) const float on[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    alignas(16) float oL[8];
    alignas(16) float oR[8];
    for (float bad : hostile) {
        for (int n = 0; n < 64; ++n) {
            alignas(16) float in[8];
            for (float& v : in) v = n % 3 ? bad : 0.25f;
            stepBank<Vec4>(b, t, Modulation{bad, bad, -bad}, in, in, on, oL, oR);
            stepBank<Scalar>(b, t, Modulation{bad, bad, -bad}, in, in, on, oL, oR);
        }
        for (int j = 0; j < 8; ++j) {
            EXPECT_GE(b.cutoff.tapCutoffSmoothed[j], kMinCutoffHz) << bad;
            EXPECT_LE(b.cutoff.tapCutoffSmoothed[j], kMaxCutoffHz) << bad;
        }
    }

    // The history may hold anything now; a reset clears it, and clean input gives clean output.
    resetTapFilters(b.filter);
    for (int n = 0; n < 2000; ++n) {
        alignas(16) float in[8];
        for (float& v : in) v = std::sin(float(n) / 10.0f);
        stepBank<Vec4>(b, t, Modulation{0.5f, -0.5f, 0.25f}, in, in, on, oL, oR);
        for (int j = 0; j < 8; ++j) ASSERT_TRUE(std::isfinite(oL[j]) && std::isfinite(oR[j])) << n << " " << j;
    }
}

// Polynomials and coefficients kept while their inputs stand still must be exactly what a fresh
// start gives, and any one input moving in any one lane must be taken at once; so must tangent
// tables filled for another rate.
TEST(TapStageLanes, KeptPolynomialsFollowEveryInputAtTheNextSample) {
    const Tables t(48000.0f), other(96000.0f);
    struct Change {
        const char* what;
        void (*apply)(TapBank&, int);
        bool otherRate = false;
    } const changes[] = {
        {"rate", [](TapBank&, int) {}, true},
        {"Q", [](TapBank& b, int j) { b.filter.filterQ[j] *= 1.5f; }},
        {"kind", [](TapBank& b, int j) { b.filter.filterKind[j] = (b.filter.filterKind[j] + 4) % kFilterKindCount; }},
        {"gain", [](TapBank& b, int j) { b.filter.filterGainSmoothed[j] = b.filter.filterGain[j] *= 1.25f; }},
        {"root", [](TapBank& b, int j) { b.filter.filterGainRootSmoothed[j] = b.filter.filterGainRoot[j] *= 0.75f; }},
        {"cutoff", [](TapBank& b, int j) { b.cutoff.tapCutoffSmoothed[j] = b.cutoff.filterCutoffHz[j] *= 1.01f; }},
    };
    for (const Change& c : changes) {
        for (int lane = 0; lane < 8; ++lane) {
            TapBank b;
            for (int j = 0; j < 8; ++j)
                setFilter(b, j, j % kFilterKindCount, 300.0f * float(j + 1), 1.0f + float(j), 2.0f);
            alignas(16) const float on[8] = {1, 1, 1, 1, 1, 1, 1, 1};
            alignas(16) float in[8] = {};
            alignas(16) float oL[8];
            alignas(16) float oR[8];
            for (int n = 0; n < 64; ++n) stepBank<Vec4>(b, t, Modulation{}, in, in, on, oL, oR);  // everything settled
            c.apply(b, lane);
            TapBank fresh;
            std::memcpy(static_cast<void*>(&fresh), &b, sizeof b);
            fresh.filter.polynomialGain.fill(std::numeric_limits<float>::quiet_NaN());
            for (int j = 0; j < 8; ++j) fresh.filter.rowKind[j] = -1;
            const float* tan = c.otherRate ? other.tan.data() : t.tan.data();
            for (int g = 0; g < 2; ++g) {
                const Vec4 hz = Vec4::load(b.cutoff.tapCutoffSmoothed.data() + 4 * g);
                const Biquad<Vec4> kept = tapBiquad<Vec4>(b.filter, 4 * g, hz, tan);
                const Biquad<Vec4> computed = tapBiquad<Vec4>(fresh.filter, 4 * g, hz, tan);
                for (auto [x, y] : {std::pair{kept.b0, computed.b0},
                                    {kept.b1, computed.b1},
                                    {kept.b2, computed.b2},
                                    {kept.a1, computed.a1},
                                    {kept.a2, computed.a2}}) {
                    EXPECT_TRUE(allEqual(x, y)) << c.what << " in lane " << lane << ", group " << g;
                }
            }
        }
    }
}

TEST(TapStageLanes, ClearingOneTapLeavesTheOthers) {
    TapBank b;
    for (Lanes8& block : b.filter.filterState) block.fill(0.7f);
    clearTapFilter(b.filter, 5);
    clearTapFilter(b.filter, 8);  // no such tap: nothing happens
    clearTapFilter(b.filter, -1);
    for (const Lanes8& block : b.filter.filterState) {
        for (int j = 0; j < 8; ++j) EXPECT_EQ(block[j], j == 5 ? 0.0f : 0.7f);
    }
}

}  // namespace
}  // namespace tapestrine::dsp::testing
