#include "app/AboutDialog.h"

#include "app/Artwork.h"

namespace kelvo
{

juce::String AboutDialog::getAboutText()
{
    return juce::String ("Kelvo - FIR Filter Design Software\n\nVersion ") + KELVO_VERSION_STRING
         + "\nBuilt on " + __DATE__ + " @ " + __TIME__
         + "\n\nKelvo contributors"
         + "\nFree software under the GNU General Public License,"
         + "\nversion 3 or later (GPL-3.0-or-later), without any warranty.";
}

void AboutDialog::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId));

    g.drawImageWithin (logoImage(), getWidth() / 2 - 64, 0, 128, 128, juce::RectanglePlacement::centred);

    g.setColour (getLookAndFeel().findColour (juce::DocumentWindow::textColourId));
    g.setFont (16.0f);
    g.drawMultiLineText (getAboutText(), 0, 150, getWidth(), juce::Justification::centred, 0.0f);
}

} // namespace kelvo
