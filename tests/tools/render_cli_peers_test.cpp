// tapestrine-render on third-party plug-ins: --info/--list output, impulses rendered to files,
// chunk files carried between runs, mono input.
#include <sndfile.h>

#include "tests/tools/render_cli_fixture.h"
#include "tools/host/wav_io.h"

namespace tapestrine::test {
namespace {

// --info prints "key: value" lines. --list prints one line per parameter, 597 in all, each with
// five tab-separated fields: the index counted from 0, then a non-empty second field.
TEST_F(RenderCli, InfoAndListOfArtisticDelay) {
    SKIP_WITHOUT_PEER(kArtDelayStereo);
    const RunResult info = run({"--plugin", kArtDelayStereo, "--info"});
    ASSERT_EQ(info.rc, 0) << info.err;
    EXPECT_NE(info.out.find("num_params: 597\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("num_inputs: 2\nnum_outputs: 2\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("unique_id: 0x6b626272"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("entry: VSTPluginMain\n"), std::string::npos) << info.out;

    const RunResult list = run({"--plugin", kArtDelayStereo, "--list"});
    ASSERT_EQ(list.rc, 0) << list.err;
    ASSERT_EQ(countLines(list.out), 597u);
    std::istringstream lines(list.out);
    std::string line;
    for (int expected = 0; std::getline(lines, line); ++expected) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        ASSERT_EQ(fields.size(), 5u) << line;
        EXPECT_EQ(fields[0], std::to_string(expected));
        EXPECT_FALSE(fields[1].empty()) << line;
    }
}

TEST_F(RenderCli, MainOnlyPlugInReportsItsEntry) {
    SKIP_WITHOUT_PEER(kMainOnlyPeer);
    // --info and --list can be given together, and the entry line names the fallback "main".
    const RunResult r = run({"--plugin", kMainOnlyPeer, "--info", "--list"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("entry: main\n"), std::string::npos) << r.out;
}

TEST_F(RenderCli, ImpulseEchoWrittenAsFloatWavAndTimed) {
    SKIP_WITHOUT_PEER(kSlapbackStereo);
    // dt0=0.1 is 100 ms, which is 4800 frames at the 48000 rate the file below must have. With the
    // impulse at 300, the echo lands at 5100; the 128-frame blocks don't divide either position.
    const RunResult r = run({"--plugin", kSlapbackStereo, "--set", "dm0=0.4", "--set", "dt0=0.1", "--impulse-at", "300",
                             "--length", "9600", "--block", "128", "--out", path("echo.wav"), "--time"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("time: frames=9600 block=128 ns_per_sample="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("realtime_factor="), std::string::npos) << r.out;

    // Only the header is read. It must show stereo 32-bit float WAV at 48000 with exactly the
    // --length frames.
    SF_INFO info{};
    SNDFILE* file = sf_open(path("echo.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    sf_close(file);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.frames, 9600);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

    host::StereoBuffer audio;
    std::string error;
    ASSERT_TRUE(host::readAudioFile(path("echo.wav"), audio, error)) << error;
    const std::vector<size_t> expected = {300, 5100};
    EXPECT_EQ(peaks(audio.left), expected);
    EXPECT_EQ(peaks(audio.right), expected);
}

TEST_F(RenderCli, ToneBurstsThroughADelaySummariseAsBurstsAndTheirEchoes) {
    SKIP_WITHOUT_PEER(kSlapbackStereo);
    // Each burst item pairs a start with a frequency. The bursts at 0.1 and 0.6 are each echoed
    // 100 ms later, so two input onsets become four output onsets in 48000 frames, which is 1.00
    // s.
    const RunResult r = run({"--plugin", kSlapbackStereo, "--set", "dm0=0.4", "--set", "dt0=0.1", "--tone-bursts",
                             "0.1@440,0.6@660", "--length", "48000", "--summary"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("summary: seconds=1.00 input_peak=0."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" input_onsets=2 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" onsets=4\n"), std::string::npos) << r.out;
}

TEST_F(RenderCli, ChunkFileCarriesSettingsToANewRun) {
    SKIP_WITHOUT_PEER(kSlapbackStereo);
    // The first run renders nothing; it only writes the chunk after applying the --set values.
    const RunResult save =
        run({"--plugin", kSlapbackStereo, "--set", "dm0=0.4", "--set", "dt0=0.05", "--save-chunk", path("bank.bin")});
    ASSERT_EQ(save.rc, 0) << save.err;
    // The second run has no --set, so only the chunk can give the 50 ms delay: 0.05 * 1000 ms is
    // 2400 frames at 48000.
    const RunResult load = run({"--plugin", kSlapbackStereo, "--load-chunk", path("bank.bin"), "--impulse-at", "0",
                                "--length", "4800", "--out", path("echo.wav")});
    ASSERT_EQ(load.rc, 0) << load.err;
    host::StereoBuffer audio;
    std::string error;
    ASSERT_TRUE(host::readAudioFile(path("echo.wav"), audio, error)) << error;
    EXPECT_EQ(peaks(audio.left), (std::vector<size_t>{0, 2400}));
}

TEST_F(RenderCli, MonoInputReachesBothChannels) {
    SKIP_WITHOUT_PEER(kSlapbackStereo);
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // The input is a 16-bit mono WAV at 44100. The output must keep that rate and its 2000 frames.
    SNDFILE* file = sf_open(path("mono.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> mono(2000, 0.0f);
    mono[50] = 0.5f;
    // With one channel a frame is one sample, so the vector's size is the frame count.
    sf_writef_float(file, mono.data(), static_cast<sf_count_t>(mono.size()));
    sf_close(file);

    // With its delays off the slapback passes the dry signal.
    const RunResult r = run({"--plugin", kSlapbackStereo, "--in", path("mono.wav"), "--out", path("out.wav")});
    ASSERT_EQ(r.rc, 0) << r.err;
    host::StereoBuffer audio;
    std::string error;
    ASSERT_TRUE(host::readAudioFile(path("out.wav"), audio, error)) << error;
    EXPECT_EQ(audio.sampleRate, 44100.0);
    ASSERT_EQ(audio.frames(), 2000u);
    EXPECT_EQ(peaks(audio.left), std::vector<size_t>{50});
    EXPECT_EQ(peaks(audio.right), std::vector<size_t>{50});
    // The single input channel reaches the right output at its own level, 0.5, to within 1e-3.
    EXPECT_NEAR(audio.right[50], 0.5f, 1e-3f);
}

}  // namespace
}  // namespace tapestrine::test
