// The convolvers' configurations: each text against its golden file (one
// channel, the one filter on two channels, two channels of their own, with
// and without several rates), and what would break a file's syntax refused.
// KELVO_UPDATE_GOLDEN=1 rewrites the golden files (read them before committing).
#include "io/ConvolverConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelvo
{
namespace
{

const juce::File goldenFolder = juce::File (KELVO_TESTDATA_DIR).getChildFile ("convolvers");
const juce::File folder ("/srv/kelvo");

// The filter files of one channel: NAME.wav (or NAME_RATE.wav per rate),
// 4096 taps at 48 kHz and a power of two as long in time at other rates,
// the latency half the length less a little.
ConvolverChannel channelOf (const juce::String& name, const juce::String& fileName, int fileChannel, int fileChannels,
                            const std::vector<double>& rates)
{
    ConvolverChannel channel { name, fileChannel, fileChannels, {} };
    for (const double rate : rates)
    {
        const auto base = rates.size() == 1 ? fileName : fileName + "_" + juce::String ((int) rate);
        const std::size_t taps = rate > 60000.0 ? 8192 : 4096;
        channel.files.push_back ({ rate, folder.getChildFile (base + ".wav"), folder.getChildFile (base + ".f32"), taps,
                                   taps / 2 - 3 - (std::size_t) fileChannel });
    }
    return channel;
}

struct Case
{
    const char* name;
    ConvolverSetup setup;
};

std::vector<Case> cases()
{
    const std::vector<double> one { 48000.0 }, several { 44100.0, 48000.0, 96000.0 };
    const auto setupOf = [] (std::vector<double> rates, std::vector<ConvolverChannel> channels)
    {
        ConvolverSetup s;
        s.projectName = "living room";
        s.date = "2026-01-02 03:04 UTC";
        s.rates = std::move (rates);
        s.channels = std::move (channels);
        return s;
    };
    auto relative = setupOf (one, { channelOf ("Left", "room_Left", 0, 1, one), channelOf ("Right", "room_Right", 0, 1, one) });
    relative.relativePaths = true;
    relative.device = "plughw:CARD=PCH,DEV=0";

    return {
        { "mono", setupOf (one, { channelOf ("Main", "room", 0, 1, one) }) },
        { "stereo", setupOf (one, { channelOf ("Left", "room", 0, 1, one), channelOf ("Right", "room", 0, 1, one) }) },
        { "stereo_rates", setupOf (several, { channelOf ("Left", "room", 0, 1, several), channelOf ("Right", "room", 0, 1, several) }) },
        { "two_channels", setupOf (one, { channelOf ("Left", "room_Left", 0, 1, one), channelOf ("Woofer R", "room_Woofer R", 0, 1, one) }) },
        { "two_channels_rates", setupOf (several, { channelOf ("Left", "room_Left", 0, 1, several), channelOf ("Woofer R", "room_Woofer R", 0, 1, several) }) },
        { "two_channels_relative", relative },
    };
}

// Every file written for the case, each after a line naming it.
juce::String textOf (const std::vector<ConvolverConfigFile>& files)
{
    juce::String text;
    for (const auto& f : files)
        text << "==> " << f.file.getFileName() << " <==\n" << f.text;
    return text;
}

TEST (ConvolverConfig, EachConfigurationIsItsGoldenFile)
{
    const bool update = std::getenv ("KELVO_UPDATE_GOLDEN") != nullptr;
    for (const auto& c : cases())
        for (const auto convolver : allConvolvers())
        {
            const auto golden = goldenFolder.getChildFile (juce::String (c.name) + "." + convolverName (convolver) + ".txt");
            SCOPED_TRACE (golden.getFileName());
            const auto file = configurationFileBeside (folder.getChildFile ("room.wav"), convolver);
            const auto written = convolverConfigurations (convolver, c.setup, file);
            ASSERT_TRUE (written) << written.failure().text;
            const auto text = textOf (written.value());
            if (update)
                golden.replaceWithText (text, false, false, "\n");
            EXPECT_EQ (text.toStdString(), golden.loadFileAsString().toStdString());
        }
}

TEST (ConvolverConfig, ConvolversOfOneRateGetAFilePerRate)
{
    const auto setup = cases()[2].setup;
    const auto out = folder.getChildFile ("room.wav");
    for (const auto convolver : allConvolvers())
    {
        const auto written = convolverConfigurations (convolver, setup, configurationFileBeside (out, convolver));
        ASSERT_TRUE (written);
        juce::StringArray names;
        for (const auto& f : written.value())
            names.add (f.file.getFileName());
        if (convolver == Convolver::jconvolver)
            EXPECT_EQ (names.joinIntoString (","), "room.jconvolver_44100.conf,room.jconvolver_48000.conf,room.jconvolver_96000.conf");
        else if (convolver == Convolver::brutefir)
            EXPECT_EQ (names.joinIntoString (","), "room.brutefir_44100.conf,room.brutefir_48000.conf,room.brutefir_96000.conf");
        else
            EXPECT_EQ (names.joinIntoString (","), configurationFileBeside (out, convolver).getFileName());
    }
}

TEST (ConvolverConfig, WhatWouldBreakAFilesSyntaxIsRefused)
{
    struct Bad
    {
        const char* what;
        void (*spoil) (ConvolverSetup&);
    };
    const Bad bads[] = {
        { "quote in a channel name", [] (ConvolverSetup& s) { s.channels[0].name = "Le\"ft"; } },
        { "newline in a channel name", [] (ConvolverSetup& s) { s.channels[0].name = "Left\n/impulse/read"; } },
        { "colon in a channel name", [] (ConvolverSetup& s) { s.channels[0].name = "Left:In"; } },
        { "comment in a channel name", [] (ConvolverSetup& s) { s.channels[0].name = "Left # x"; } },
        { "token in a channel name", [] (ConvolverSetup& s) { s.channels[0].name = "$samplerate$"; } },
        { "empty channel name", [] (ConvolverSetup& s) { s.channels[0].name = ""; } },
        { "two channels of one name", [] (ConvolverSetup& s) { s.channels[1].name = s.channels[0].name; } },
        { "quote in the device", [] (ConvolverSetup& s) { s.device = "hw:0\"; }"; } },
        { "newline in the device", [] (ConvolverSetup& s) { s.device = "hw:0\nx"; } },
        { "empty device", [] (ConvolverSetup& s) { s.device = ""; } },
        { "quote in a path", [] (ConvolverSetup& s) { s.channels[0].files[0].wav = folder.getChildFile ("a\"b.wav");
                                                                 s.channels[0].files[0].raw = folder.getChildFile ("a\"b.f32"); } },
        { "newline in a path", [] (ConvolverSetup& s) { s.channels[1].files[0].wav = folder.getChildFile ("a\nb.wav");
                                                                   s.channels[1].files[0].raw = folder.getChildFile ("a\nb.f32"); } },
        { "no channels", [] (ConvolverSetup& s) { s.channels.clear(); } },
    };
    for (const auto& bad : bads)
        for (const auto convolver : allConvolvers())
        {
            SCOPED_TRACE (juce::String (bad.what) + ", " + convolverName (convolver));
            auto setup = cases()[3].setup;
            bad.spoil (setup);
            const auto written = convolverConfigurations (convolver, setup, folder.getChildFile ("room.conf"));
            ASSERT_FALSE (written);
            EXPECT_EQ (written.failure().title, "Writing Configuration");
        }
}

TEST (ConvolverConfig, EqualizerApoWantsAFilePerChannel)
{
    auto setup = cases()[3].setup;
    for (int i = 0; i < 2; ++i)
    {
        setup.channels[(std::size_t) i].files = channelOf ("x", "room", 0, 2, setup.rates).files;
        setup.channels[(std::size_t) i].fileChannel = i;
        setup.channels[(std::size_t) i].fileChannels = 2;
    }
    const auto file = folder.getChildFile ("room.conf");
    EXPECT_FALSE (convolverConfigurations (Convolver::eqapo, setup, file));
    // The others read the channel they are given from the one file.
    for (const auto convolver : { Convolver::pipewire, Convolver::camilladsp, Convolver::jconvolver })
    {
        const auto written = convolverConfigurations (convolver, setup, file);
        ASSERT_TRUE (written);
        const auto text = written.value().front().text;
        const auto* second = convolver == Convolver::jconvolver ? "/impulse/read  2 2  1  0  0  0  2  /srv/kelvo/room.wav"
                             : convolver == Convolver::pipewire ? "channel  = 1"
                                                                : "channel: 1";
        EXPECT_TRUE (text.contains (second)) << text;
    }
}

TEST (ConvolverConfig, NamesAndFilesOfTheConvolvers)
{
    for (const auto convolver : allConvolvers())
        EXPECT_EQ (convolverNamed (convolverName (convolver)), convolver);
    EXPECT_FALSE (convolverNamed ("PipeWire"));
    EXPECT_FALSE (convolverNamed (""));

    const juce::File out ("/srv/kelvo/room.filter.wav");
    EXPECT_EQ (configurationFileBeside (out, Convolver::pipewire).getFileName(), "room.filter.pipewire.conf");
    EXPECT_EQ (configurationFileBeside (out, Convolver::camilladsp).getFileName(), "room.filter.camilladsp.yml");
    EXPECT_EQ (configurationFileBeside (out, Convolver::jconvolver).getFileName(), "room.filter.jconvolver.conf");
    EXPECT_EQ (configurationFileBeside (out, Convolver::brutefir).getFileName(), "room.filter.brutefir.conf");
    EXPECT_EQ (configurationFileBeside (out, Convolver::eqapo).getFileName(), "room.filter.eqapo.txt");
}

} // namespace
} // namespace kelvo
