#pragma once
// The states of the software update procedure and of the firmware upgrade procedure, which share
// their numbering: 0 idle, 1 to 8 running (3 and 6 wait for the user's answer), 9 to 14 final.
// The views switch on these numbers.

enum UpdateState : int {
    UpdateState_Idle = 0,
    UpdateState_CheckOnlineUpdates = 1,             // send the version request
    UpdateState_WaitResponseCheckOnlineUpdates = 2, // waiting for the version response
    UpdateState_WaitForUserToAllowDownloadUpdate = 3,
    UpdateState_StartDownloadUpdate = 4,   // use the cached package or start its download
    UpdateState_DownloadUpdateProgress = 5, // downloading; progress reports carry per mille
    UpdateState_WaitForUserToStartInstall = 6,
    UpdateState_StartInstall = 7,         // verify the package again and start the installer
    UpdateState_Installing = 8,           // package verified, installer being started
    UpdateState_AlreadyUpdated = 9,       // nothing newer, check asked for by the user
    UpdateState_CheckUpdateFail = 10,
    UpdateState_DownloadUpdateFail = 11,  // download, verification or installer start failed
    UpdateState_Cancelled = 12,           // the user refused, or the procedure was aborted
    UpdateState_AlreadyUpdatedNoUi = 13,  // nothing newer, automatic check
    UpdateState_InstallerStarted = 14,
};

enum FirmUpdateState : int {
    FirmUpdateState_Idle = 0,
    FirmUpdateState_CheckOnlineUpdates = 1,
    FirmUpdateState_WaitResponseCheckOnlineUpdates = 2,
    FirmUpdateState_WaitForUserToAllowDownloadUpdate = 3,
    FirmUpdateState_StartDownloadUpdate = 4,    // pick the next file to download
    FirmUpdateState_DownloadUpdateProgress = 5, // downloading one file
    FirmUpdateState_WaitForUserToStartInstall = 6,
    FirmUpdateState_StartInstalling = 7,        // the user agreed; passes on to 14 at once
    // 8 is never entered.
    FirmUpdateState_AlreadyUpdated = 9,
    FirmUpdateState_CheckUpdateFail = 10,
    FirmUpdateState_DownloadUpdateFail = 11,
    FirmUpdateState_Cancelled = 12,
    FirmUpdateState_AlreadyUpdatedNoUi = 13,
    FirmUpdateState_ReadyToFlash = 14,          // finished; the downloaded files are available
};
