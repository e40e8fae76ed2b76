// The program's entry point: JUCE's standard start of an application
// object, its message loop and its shutdown.

#include "main/loquen_application.h"

START_JUCE_APPLICATION(loquen::LoquenApplication)
