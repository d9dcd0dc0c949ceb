#pragma once
// Identifiers of the resources and controls of both windows and of the menu commands; included by
// the resource script res/vororuder.rc.in and read by res/make_window_template.py, so only
// #define lines.

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_ZAROZORAD_DIALOG 102
#define IDR_MAINFRAME 128
#define IDR_MENU 129

#define IDC_RX_VIEW 1000
#define IDC_MANUAL_MODE 1001
#define IDC_AUTO_MODE 1002
#define IDC_CMD_FILE 1003
#define IDC_BROWSE 1004
#define IDC_LOOP 1005
#define IDC_ADD_CRC 1006
#define IDC_INTERVAL 1007
#define IDC_CALC_CRC 1008
#define IDC_SEND 1009
#define IDC_CMD 1010
// The hidden edits 1011 to 1018, bound to m_strAux[0] to [7].
#define IDC_AUX_FIRST 1011
#define IDC_AUX_LAST 1018
#define IDC_CMD_LINE 1019

#define ID_CONNECT 32771
#define ID_DISCONNECT 32772
#define ID_EXIT 32773
#define ID_ABOUT 32774

// The About entry that the window adds to its system menu (a system command: the lowest four
// bits are the system's).
#define IDM_ABOUTBOX 0x0010
#define IDC_STATUS_BAR 0xE801
