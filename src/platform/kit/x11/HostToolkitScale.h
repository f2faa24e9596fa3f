// SPDX-License-Identifier: GPL-3.0-or-later
// Device pixels per pixel of the host's toolkit, for the sizes a window in a
// host's window tells the host (its size hints, an LV2 host's ui:resize). A
// GTK 3 host scales every size it is told by GDK_SCALE (jalv's window, through
// suil, grows to the hints times it), while the panel already draws that many
// device pixels per panel pixel: such a host is told the device size divided
// by GDK_SCALE. Hosts of other toolkits count in device pixels (1).
#pragma once

// GDK_SCALE as an integer when GTK 3 is loaded in this process; else 1.
int HostToolkitScale();
// A size in device pixels in the host's pixels, rounded up so that the host
// never gives the window less room than it draws.
int ToHostPixels(int devicePixels, int hostScale);
