// kelvo-cli export --config, checked by the convolvers themselves: fconvolver
// and BruteFIR filter an impulse with the written configuration (only the
// sound device swapped for files) and give back the filter; a private
// PipeWire daemon loads the filter-chain drop-in; the CamillaDSP YAML is
// parsed and the Equalizer APO lines read; refused input writes nothing.
// The programs come from Debian (scripts/deps.sh installs them).
#include "CliRun.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

using test::runCli;

const juce::File exampleProject =
    juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_flat.firProj");

struct ProgramRun
{
    bool finished = false;
    int status = -1;
    juce::String output;
};

// Runs a program through env with only the given variables set, waiting for
// it to end (at most a minute).
ProgramRun runProgram (const juce::StringArray& environment, const juce::StringArray& command)
{
    juce::StringArray args { "/usr/bin/env", "-i", "PATH=/usr/bin:/bin" };
    args.addArray (environment);
    args.addArray (command);
    juce::ChildProcess process;
    ProgramRun run;
    if (! process.start (args))
        return run;
    run.output = process.readAllProcessOutput();
    run.finished = process.waitForProcessToFinish (60000);
    run.status = static_cast<int> (process.getExitCode());
    return run;
}

bool installed (const char* program)
{
    return juce::File ("/usr/bin").getChildFile (program).existsAsFile();
}

std::vector<float> wavChannel (const juce::File& file, int channel)
{
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || channel >= static_cast<int> (reader->numChannels))
        return {};
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return { buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples() };
}

class KelvoCliConvolvers : public ::testing::Test
{
protected:
    test::ScratchFolder scratch;
    juce::String project;

    void SetUp() override
    {
        // The example at 4096 taps and 48 kHz: long enough to be a real filter,
        // short enough for the convolvers to run in a moment.
        auto root = juce::JSON::parse (exampleProject.loadFileAsString());
        root.getDynamicObject()->setProperty ("fs", 48000.0);
        root.getDynamicObject()->setProperty ("NFFT", 4096);
        project = scratch.write ("room.firProj", juce::JSON::toString (root)).getFullPathName();
    }

    juce::String path (const juce::String& name) const { return scratch.file (name).getFullPathName(); }

    void exportWith (juce::StringArray options, const juce::String& out = "filter.wav")
    {
        juce::StringArray args { "export", project, path (out) };
        args.addArray (options);
        const auto result = runCli (args);
        ASSERT_EQ (result.status, 0) << result.err;
        EXPECT_EQ (result.out + result.err, "");
    }

    // A WAV file of float samples holding an impulse of the given height at
    // frame 0 on every channel, then silence.
    juce::File impulseWav (int channels, int frames, float height) const
    {
        const auto file = scratch.file ("impulse.wav");
        file.deleteFile();
        juce::AudioBuffer<float> buffer (channels, frames);
        buffer.clear();
        for (int c = 0; c < channels; ++c)
            buffer.setSample (c, 0, height);
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, (unsigned) channels, 32, {}, 0));
        if (writer == nullptr)
            return {};
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return file;
    }
};

// fconvolver runs the jconvolver configuration on a file: an impulse of
// height 0.5 comes out as half the filter on each channel, within float
// precision, and nothing after it.
TEST_F (KelvoCliConvolvers, FconvolverTurnsAnImpulseIntoTheFilter)
{
    ASSERT_TRUE (installed ("fconvolver")) << "fconvolver (package jconvolver) is missing: run scripts/deps.sh";
    for (const bool relative : { false, true })
    {
        SCOPED_TRACE (relative ? "relative paths" : "absolute paths");
        exportWith (relative ? juce::StringArray { "--config", "jconvolver", "--stereo", "--relative" }
                             : juce::StringArray { "--config", "jconvolver", "--stereo" });
        const auto h = wavChannel (scratch.file ("filter.wav"), 0);
        ASSERT_EQ (h.size(), 4096u);

        // fconvolver 1.1.0 runs the first 8192 frames of a file that short
        // twice: the input is longer than that.
        const auto impulse = impulseWav (2, 16384, 0.5f);
        const auto result = scratch.file ("filtered.wav");
        result.deleteFile();
        // Relative paths are relative to the configuration's folder: run there.
        const auto run = runProgram ({}, { "/usr/bin/env", "-C", scratch.file ({}).getFullPathName(), "fconvolver",
                                           path ("filter.jconvolver.conf"), impulse.getFullPathName(), result.getFullPathName() });
        ASSERT_TRUE (run.finished);
        ASSERT_EQ (run.status, 0) << run.output;

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto y = wavChannel (result, channel);
            ASSERT_GE (y.size(), h.size());
            ASSERT_EQ (y.size(), 16384u + h.size() - 1);
            double worst = 0.0;
            std::size_t worstAt = 0;
            for (std::size_t n = 0; n < y.size(); ++n)
            {
                const double e = std::abs (y[n] - (n < h.size() ? 0.5 * h[n] : 0.0));
                if (e > worst)
                {
                    worst = e;
                    worstAt = n;
                }
            }
            EXPECT_LT (worst, 1e-6) << "channel " << channel << " at " << worstAt;
        }
    }
}

// BruteFIR runs its configuration with the ALSA device swapped for its file
// module: 32-bit integer frames of an impulse of 1/16 full scale come back as
// the filter's raw coefficients / 16, within the float precision of 32-bit
// frames.
TEST_F (KelvoCliConvolvers, BruteFirTurnsAnImpulseIntoTheFilter)
{
    ASSERT_TRUE (installed ("brutefir")) << "brutefir is missing: run scripts/deps.sh";
    exportWith ({ "--config", "brutefir", "--stereo" });

    juce::MemoryBlock raw;
    ASSERT_TRUE (scratch.file ("filter.f32").loadFileAsData (raw));
    ASSERT_EQ (raw.getSize(), 4096u * 4u);
    std::vector<float> h (4096);
    for (std::size_t n = 0; n < h.size(); ++n)
        h[n] = std::bit_cast<float> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (raw.getData()) + 4 * n));

    // The filter as written must be the WAV file's too.
    const auto wav = wavChannel (scratch.file ("filter.wav"), 0);
    ASSERT_EQ (wav.size(), h.size());
    for (std::size_t n = 0; n < h.size(); ++n)
        ASSERT_EQ (wav[n], h[n]) << n;

    const int frames = 8192;
    juce::MemoryOutputStream input;
    for (int i = 0; i < frames * 2; ++i)
        input.writeInt (i < 2 ? (1 << 27) : 0);   // little-endian, both channels at frame 0
    scratch.write ("in.raw", std::string (static_cast<const char*> (input.getData()), input.getDataSize()));

    auto config = scratch.file ("filter.brutefir.conf").loadFileAsString();
    const juce::String alsa ("device: \"alsa\" { device: \"hw:0\"; };");
    const auto occurrences = [] (const juce::String& text, const juce::String& part)
    {
        int count = 0;
        for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
            ++count;
        return count;
    };
    ASSERT_EQ (occurrences (config, alsa), 2) << config;   // the input and the output
    config = config.replaceFirstOccurrenceOf (alsa, "device: \"file\" { path: \"" + path ("in.raw") + "\"; };");
    config = config.replaceFirstOccurrenceOf (alsa, "device: \"file\" { path: \"" + path ("out.raw") + "\"; };");
    scratch.write ("files.brutefir.conf", config);

    scratch.file ("home").createDirectory();
    const auto run = runProgram ({ "HOME=" + path ("home") }, { "brutefir", path ("files.brutefir.conf") });
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.status, 0) << run.output;

    juce::MemoryBlock out;
    ASSERT_TRUE (scratch.file ("out.raw").loadFileAsData (out));
    ASSERT_EQ (out.getSize(), static_cast<std::size_t> (frames) * 2 * 4);
    const auto* p = static_cast<const char*> (out.getData());
    for (int channel = 0; channel < 2; ++channel)
    {
        double worst = 0.0;
        for (int n = 0; n < frames; ++n)
        {
            const double y = static_cast<std::int32_t> (juce::ByteOrder::littleEndianInt (p + 4 * (2 * n + channel))) / double (1 << 27);
            worst = std::max (worst, std::abs (y - (n < 4096 ? h[(std::size_t) n] : 0.0)));
        }
        EXPECT_LT (worst, 1e-6) << "channel " << channel;
    }
}

// A private PipeWire daemon (its own runtime folder and configuration, no
// session manager, no D-Bus) loads the written file, unchanged, as a drop-in:
// the sink and its output stream appear with the channels written, and the
// filter-chain module holds one convolver per channel.
TEST_F (KelvoCliConvolvers, APrivatePipeWireLoadsTheFilterChainDropIn)
{
    ASSERT_TRUE (installed ("pipewire") && installed ("pw-dump")) << "pipewire or pw-dump is missing: run scripts/deps.sh";

    const struct
    {
        bool stereo;
        int channels;
        const char* position;
        juce::StringArray convolvers;
    } cases[] = { { false, 1, "[ MONO ]", { "Main" } }, { true, 2, "[ FL FR ]", { "Left", "Right" } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stereo ? "stereo" : "mono");
        exportWith (c.stereo ? juce::StringArray { "--config", "pipewire", "--stereo" } : juce::StringArray { "--config", "pipewire" });

        const auto configDir = scratch.file (c.stereo ? "pw-stereo" : "pw-mono");
        const auto runtime = configDir.getChildFile ("run");
        ASSERT_TRUE (configDir.getChildFile ("pipewire.conf.d").createDirectory());
        ASSERT_TRUE (runtime.createDirectory());
        runtime.setExecutePermission (true);
        // The daemon's own configuration: the protocol, the client nodes and
        // adapters the filter-chain's streams are, and what pw-dump reads.
        configDir.getChildFile ("pipewire.conf").replaceWithText (R"(context.properties = {
    core.daemon = true
    core.name = pipewire-0
    support.dbus = false
}
context.spa-libs = {
    audio.convert.* = audioconvert/libspa-audioconvert
    support.*       = support/libspa-support
}
context.modules = [
    { name = libpipewire-module-protocol-native }
    { name = libpipewire-module-profiler }
    { name = libpipewire-module-metadata }
    { name = libpipewire-module-access }
    { name = libpipewire-module-client-node }
    { name = libpipewire-module-adapter }
]
)");
        ASSERT_TRUE (scratch.file ("filter.pipewire.conf").copyFileTo (configDir.getChildFile ("pipewire.conf.d/filter.pipewire.conf")));

        const juce::StringArray environment { "HOME=" + configDir.getFullPathName(), "XDG_RUNTIME_DIR=" + runtime.getFullPathName(),
                                              "PIPEWIRE_RUNTIME_DIR=" + runtime.getFullPathName() };
        juce::ChildProcess daemon;
        juce::StringArray daemonArgs { "/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "PIPEWIRE_CONFIG_DIR=" + configDir.getFullPathName() };
        daemonArgs.addArray (environment);
        daemonArgs.add ("pipewire");
        ASSERT_TRUE (daemon.start (daemonArgs, 0));

        // Waits until pw-dump shows the sink (or the daemon ends), at most 30 s.
        juce::var sink, output, module;
        const auto deadline = juce::Time::getMillisecondCounter() + 30000;
        while (sink.isVoid() && daemon.isRunning() && juce::Time::getMillisecondCounter() < deadline)
        {
            if (! runtime.getChildFile ("pipewire-0").exists())
            {
                juce::Thread::sleep (20);
                continue;
            }
            const auto dump = runProgram (environment, { "pw-dump" });
            const auto objects = juce::JSON::parse (dump.output);
            if (const auto* list = objects.getArray())
                for (const auto& o : *list)
                {
                    const auto props = o["info"]["props"];
                    if (props["node.name"].toString() == "kelvo.room")
                        sink = o;
                    if (props["node.name"].toString() == "kelvo.room.output")
                        output = o;
                    if (o["info"]["name"].toString() == "libpipewire-module-filter-chain")
                        module = o;
                }
        }
        const bool ran = daemon.isRunning();
        daemon.kill();
        ASSERT_TRUE (ran) << "the daemon ended: " << daemon.readAllProcessOutput();
        ASSERT_FALSE (sink.isVoid()) << "no sink within 30 s";

        EXPECT_EQ (sink["info"]["props"]["media.class"].toString(), "Audio/Sink");
        EXPECT_EQ (static_cast<int> (sink["info"]["props"]["audio.channels"]), c.channels);
        EXPECT_EQ (sink["info"]["props"]["audio.position"].toString(), c.position);
        EXPECT_EQ (static_cast<int> (output["info"]["props"]["audio.channels"]), c.channels);
        const auto args = module["info"]["args"].toString();
        int convolvers = 0;
        for (int at = args.indexOf ("label  = convolver"); at >= 0; at = args.indexOf (at + 1, "label  = convolver"))
            ++convolvers;
        EXPECT_EQ (convolvers, c.channels) << args;
        for (const auto& name : c.convolvers)
            EXPECT_TRUE (args.contains ("name   = \"" + name + "\"")) << args;
    }
}

// The CamillaDSP file read by a YAML parser (python3-yaml): the sections
// CamillaDSP requires, a Conv filter of type Wav per channel whose file exists
// at every rate once CamillaDSP puts the rate for $samplerate$, a mixer
// mapping each channel to itself, and each filter on its own channel.
TEST_F (KelvoCliConvolvers, TheCamillaDspFileHasItsStructureAndItsFilesExist)
{
    exportWith ({ "--config", "camilladsp", "--stereo", "--rates", "44100,48000", "--device", "hw:CARD=PCH,DEV=0" });
    scratch.write ("check.py", juce::String (R"(import os, sys, yaml
config = yaml.safe_load(open(sys.argv[1]))
assert set(config) == {"devices", "filters", "mixers", "pipeline"}, config.keys()
devices = config["devices"]
assert devices["samplerate"] == 44100 and devices["playback"]["device"] == "hw:CARD=PCH,DEV=0", devices
assert devices["capture"]["channels"] == 2 and devices["playback"]["channels"] == 2
assert set(config["filters"]) == {"Left", "Right"}
for name, f in config["filters"].items():
    assert f["type"] == "Conv" and f["parameters"]["type"] == "Wav" and f["parameters"]["channel"] == 0, f
    for rate in ("44100", "48000"):
        path = f["parameters"]["filename"].replace("$samplerate$", rate)
        assert os.path.isfile(path), path
mixer = config["mixers"]["channels"]
assert mixer["channels"] == {"in": 2, "out": 2}
assert [(m["dest"], [s["channel"] for s in m["sources"]]) for m in mixer["mapping"]] == [(0, [0]), (1, [1])]
steps = config["pipeline"]
assert steps[0] == {"type": "Mixer", "name": "channels"}, steps[0]
assert [(s["type"], s["channels"], s["names"]) for s in steps[1:]] == [("Filter", [0], ["Left"]), ("Filter", [1], ["Right"])]
print("ok")
)"));
    const auto run = runProgram ({}, { "python3", path ("check.py"), path ("filter.camilladsp.yml") });
    ASSERT_TRUE (run.finished);
    EXPECT_EQ (run.status, 0) << run.output;
    EXPECT_EQ (run.output.trim(), "ok");
}

// Equalizer APO's lines: a Channel line before each Convolution line, the
// channels L and R (all for one channel), every file there, relative paths
// relative to the configuration's folder.
TEST_F (KelvoCliConvolvers, TheEqualizerApoLinesNameEachChannelAndItsFile)
{
    for (const bool stereo : { false, true })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        exportWith (stereo ? juce::StringArray { "--config", "eqapo", "--stereo", "--relative" }
                           : juce::StringArray { "--config", "eqapo", "--relative" });
        juce::StringArray channels, files;
        for (const auto& line : juce::StringArray::fromLines (scratch.file ("filter.eqapo.txt").loadFileAsString()))
        {
            if (line.startsWith ("#") || line.isEmpty())
                continue;
            const auto command = line.upToFirstOccurrenceOf (":", false, false);
            const auto value = line.fromFirstOccurrenceOf (": ", false, false);
            if (command == "Channel")
                channels.add (value);
            else if (command == "Convolution")
            {
                EXPECT_EQ (files.size() + 1, channels.size()) << "a Convolution line without its Channel line";
                files.add (value);
            }
            else
                ADD_FAILURE() << "unexpected line " << line;
        }
        EXPECT_EQ (channels.joinIntoString (" "), stereo ? "L R" : "all");
        for (const auto& f : files)
        {
            EXPECT_EQ (f, "filter.wav");
            EXPECT_TRUE (scratch.file ({}).getChildFile (f).existsAsFile()) << f;
        }
    }
}

// A project of two channels (the second measured 40 samples later, so the
// alignment delays the first): the configuration has both channels, each
// reading its own channel of the one WAV file (fconvolver gives back each
// channel's filter), or with --split its own file; --stereo, which would
// play one filter twice, is refused and writes nothing.
TEST_F (KelvoCliConvolvers, AProjectOfChannelsPlaysEachChannelsOwnFilter)
{
    ASSERT_TRUE (installed ("fconvolver")) << "fconvolver (package jconvolver) is missing: run scripts/deps.sh";
    auto root = juce::JSON::parse (juce::File (project).loadFileAsString());
    auto* top = root.getDynamicObject();
    auto right = juce::JSON::parse (juce::JSON::toString (root));
    right.getDynamicObject()->getProperty ("Input Data").getDynamicObject()->setProperty ("shift", 40);
    auto* channel = new juce::DynamicObject();
    channel->setProperty ("name", "Right");
    for (const auto* group : { "Input Data", "TargetResponse", "FilterResponse" })
        channel->setProperty (group, right.getDynamicObject()->getProperty (group));
    top->setProperty ("channelName", "Left");
    top->setProperty ("Channels", juce::Array<juce::var> { juce::var (channel) });
    project = scratch.write ("stereo.firProj", juce::JSON::toString (root)).getFullPathName();

    exportWith ({ "--config", "jconvolver" });
    const auto config = scratch.file ("filter.jconvolver.conf").loadFileAsString();
    EXPECT_TRUE (config.contains ("Left") && config.contains ("Right")) << config;
    const std::vector<std::vector<float>> h { wavChannel (scratch.file ("filter.wav"), 0),
                                              wavChannel (scratch.file ("filter.wav"), 1) };
    ASSERT_EQ (h[1].size(), 4096u);
    ASSERT_NE (h[0], h[1]);

    const auto impulse = impulseWav (2, 16384, 0.5f);
    const auto result = scratch.file ("filtered.wav");
    const auto run = runProgram ({}, { "fconvolver", path ("filter.jconvolver.conf"), impulse.getFullPathName(),
                                       result.getFullPathName() });
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.status, 0) << run.output;
    for (std::size_t c = 0; c < 2; ++c)
    {
        const auto y = wavChannel (result, static_cast<int> (c));
        ASSERT_EQ (y.size(), 16384u + h[c].size() - 1);
        double worst = 0.0;
        for (std::size_t n = 0; n < y.size(); ++n)
            worst = std::max (worst, std::abs (y[n] - (n < h[c].size() ? 0.5 * h[c][n] : 0.0)));
        EXPECT_LT (worst, 1e-6) << "channel " << c;
    }

    exportWith ({ "--config", "eqapo", "--split", "--relative" });
    const auto lines = scratch.file ("filter.eqapo.txt").loadFileAsString();
    EXPECT_TRUE (lines.contains ("Convolution: filter_Left.wav") && lines.contains ("Convolution: filter_Right.wav")) << lines;
    EXPECT_EQ (wavChannel (scratch.file ("filter_Right.wav"), 0), h[1]);

    const auto refused = runCli ({ "export", project, path ("stereo.wav"), "--config", "pipewire", "--stereo" });
    EXPECT_EQ (refused.status, 1);
    EXPECT_NE (refused.err.find ("2 channels of its own"), std::string::npos) << refused.err;
    EXPECT_FALSE (scratch.file ("stereo.wav").exists());
    EXPECT_FALSE (scratch.file ("stereo.pipewire.conf").exists());
}

// Refused options and files write nothing: not the filter, not the
// configuration.
TEST_F (KelvoCliConvolvers, RefusedInputWritesNothing)
{
    const struct
    {
        juce::StringArray options;
        const char* out;
        int status;
        const char* message;
    } cases[] = {
        { { "--config", "camilla" }, "filter.wav", 2, "--config takes pipewire, camilladsp" },
        { { "--config" }, "filter.wav", 2, "--config takes" },
        { { "--config", "brutefir", "--device", "hw:0\"; }" }, "filter.wav", 2, "The device" },
        { { "--config", "brutefir", "--device", "hw:0\n#" }, "filter.wav", 2, "The device" },
        { { "--config", "brutefir", "--device", "" }, "filter.wav", 2, "The device" },
        { { "--stereo" }, "filter.wav", 2, "--stereo needs --config" },
        { { "--device", "hw:1" }, "filter.wav", 2, "--device needs --config" },
        { { "--config", "pipewire" }, "-", 2, "--config writes files" },
        { { "--config", "pipewire" }, "filter.txt", 1, "Writing Configuration: A convolver's configuration reads the filter from a WAV file" },
        { { "--config", "jconvolver", "--config-file", "/nonexistent-folder/x.conf" }, "filter.wav", 1, "Exporting File" },
        { { "--config", "eqapo", "--rates", "44100,4" }, "filter.wav", 1, "At 4 Hz" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.options.joinIntoString (" ") + " " + c.out);
        juce::StringArray args { "export", project, juce::String (c.out) == "-" ? juce::String ("-") : path (c.out) };
        args.addArray (c.options);
        const auto result = runCli (args);
        EXPECT_EQ (result.status, c.status);
        EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        EXPECT_EQ (result.out, "");
        EXPECT_EQ (scratch.fileNames(), juce::StringArray { "room.firProj" });
    }
}

} // namespace
} // namespace kelvo
