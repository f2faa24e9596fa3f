# Where the install rules put each part. On Linux, the paths hosts and the
# system look in, under the prefix (/usr in the Debian package); in a Windows
# zip, one folder per part. A new part (the VST3 bundle) installs into its
# variable here, and the packages pick it up from the install rules.
if(WIN32)
  set(GROMBLER_INSTALL_VST2_DIR "VST2")
  set(GROMBLER_INSTALL_VST3_DIR "VST3")
  set(GROMBLER_INSTALL_PRESET_DIR "Presets")
  set(GROMBLER_INSTALL_DOC_DIR ".")
else()
  set(GROMBLER_INSTALL_VST2_DIR "lib/lxvst")
  set(GROMBLER_INSTALL_VST3_DIR "lib/vst3")
  set(GROMBLER_INSTALL_LV2_DIR "lib/lv2")
  set(GROMBLER_INSTALL_PRESET_DIR "${CMAKE_INSTALL_DATADIR}/grombler/presets")
  set(GROMBLER_INSTALL_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/grombler")
  set(GROMBLER_INSTALL_MAN_DIR "${CMAKE_INSTALL_MANDIR}/man1")
  set(GROMBLER_INSTALL_DESKTOP_DIR "${CMAKE_INSTALL_DATADIR}/applications")
endif()
