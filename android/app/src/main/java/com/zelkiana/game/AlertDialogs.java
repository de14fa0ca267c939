package com.zelkiana.game;

import android.app.Activity;
import android.app.AlertDialog;
import com.zelkiana.engine.SystemHost;

/** The engine's message box as an AlertDialog on the UI thread. */
final class AlertDialogs implements SystemHost.Dialogs {
  private final Activity activity;

  AlertDialogs(Activity activity) {
    this.activity = activity;
  }

  @Override
  public void showMessageBox(String title, String message) {
    activity.runOnUiThread(() -> {
      if (activity.isFinishing()) return;
      new AlertDialog.Builder(activity)
          .setTitle(title)
          .setMessage(message)
          .setPositiveButton(android.R.string.ok, null)
          .show();
    });
  }
}
