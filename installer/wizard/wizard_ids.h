// Resource and control ids of the installer program.
#pragma once

#define IDI_INSTALLER 100
#define IDB_SIDE_PICTURE 4001
#define IDR_LICENCE_TEXT 4001
#define IDD_WIZARD 6001

// The wizard's frame.
#define IDC_BOTTOM_BAR 20
#define IDC_NEXT 21
#define IDC_PREVIOUS 22
#define IDC_QUIT 23
#define IDC_SIDE_PICTURE 24

// Page templates, in page order, and their controls (every page control's id is 100 or
// more: showing a page hides all of them first).
#define IDD_PAGE_WELCOME 7000
#define IDD_PAGE_HOSTS 7001
#define IDD_PAGE_LICENCE 7003
#define IDD_PAGE_NOTICE 7004
#define IDD_PAGE_SUMMARY 7012
#define IDD_PAGE_PROGRESS 7013
#define IDD_PAGE_UNPACKED 7014
#define IDD_PAGE_FINISHED 7019

#define IDC_WELCOME_TEXT 100
#define IDC_LICENCE_TITLE 105
#define IDC_LICENCE_TEXT 106
#define IDC_LICENCE_AGREED 107
#define IDC_NOTICE_TEXT 125
#define IDC_SUMMARY_TEXT 128
#define IDC_PATH_BOX 129
#define IDC_SUMMARY_NEXT_TEXT 131
#define IDC_PROGRESS_TEXT 132
#define IDC_PROGRESS_LIST 133
#define IDC_UNPACKED_TEXT 134
#define IDC_FINISHED_TEXT 135
#define IDC_HOSTS_TEXT 152
#define IDC_HOST_ANIMORA 153
#define IDC_HOST_THIRD 154
#define IDC_HOST_FRAMOLT 155

// The first id of the page controls.
#define ID_FIRST_PAGE_CONTROL 100
