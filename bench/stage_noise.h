// The input of the stage benchmarks: the same half-scale stereo noise for every run. Benchmark
// code only; allocates.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace tapestrine::bench {

struct StageNoise {
    std::vector<float> left, right;
    explicit StageNoise(int32_t frames) {
        std::mt19937 gen(1);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int32_t i = 0; i < frames; ++i) {
            left.push_back(noise(gen));
            right.push_back(noise(gen));
        }
    }
};

}  // namespace tapestrine::bench
