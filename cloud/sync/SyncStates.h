#pragma once
// The states of the configuration sync procedure: 0 idle, 1 to 12 running (3, 6, 7, 10 and 11
// wait for the user's answer), 13 to 19 final. The views switch on these numbers.

enum SyncUpdateState : int {
    SyncUpdateState_Idle = 0,
    SyncUpdateState_CheckSyncUpdate = 1,              // send the config-info request
    SyncUpdateState_WaitResponseCheckSyncUpdate = 2,  // waiting for its response
    SyncUpdateState_WaitForUserToChooseSync = 3,      // the copies differ: take the cloud copy?
    SyncUpdateState_StartDownloadConfig = 4,          // use the cached cloud copy or download it
    SyncUpdateState_DownloadConfigProgress = 5,       // downloading; then verify and apply
    SyncUpdateState_WaitForUserToResponseInvalidDownloadedConfig = 6, // cloud copy unusable: upload?
    SyncUpdateState_WaitForUserToRespondUpload = 7,   // replace the cloud copy with the local one?
    SyncUpdateState_StartUploadConfig = 8,            // validate the local file and upload it
    SyncUpdateState_UploadConfigProgress = 9,         // uploading; waiting for the response
    SyncUpdateState_WaitForUserToResponseInvalidLocalConfig = 10, // local copy unusable: download?
    SyncUpdateState_WaitForUserToResponseAllConfigInvalid = 11,   // both unusable: reset?
    SyncUpdateState_ResetConfig = 12,                 // reset the preferences
    SyncUpdateState_AlreadyUpdated = 13,              // in step (asked for by the user, or after a transfer)
    SyncUpdateState_CheckUpdateFail = 14,             // the check or the upload's transfer failed
    SyncUpdateState_DownloadConfigFail = 15,          // the download, its verification or applying it failed
    SyncUpdateState_UploadConfigFail = 16,            // the upload could not be sent or was refused
    SyncUpdateState_Cancelled = 17,                   // the user said no, or the sync was aborted
    SyncUpdateState_AlreadyUpdatedNoUi = 18,          // already in step, automatic sync
    SyncUpdateState_ResetFinished = 19,               // preferences reset to their defaults
};
