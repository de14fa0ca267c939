package com.zelkiana.game;

import android.app.Activity;
import android.app.AlertDialog;
import com.zelkiana.engine.SystemHost;
import java.util.ArrayList;
import java.util.List;

/**
 * The engine's message box and the host's own dialogs as AlertDialogs on the UI thread. A
 * dialog is shown only while its activity lives (never after it is finishing, which would throw
 * BadTokenException), and the activity's end dismisses what is still open.
 */
final class AlertDialogs implements SystemHost.Dialogs {
  private final Activity activity;
  private final List<AlertDialog> open = new ArrayList<>();

  AlertDialogs(Activity activity) {
    this.activity = activity;
  }

  @Override
  public void showMessageBox(String title, String message) {
    show(new AlertDialog.Builder(activity)
        .setTitle(title)
        .setMessage(message)
        .setPositiveButton(android.R.string.ok, null));
  }

  /** Any thread: shows the dialog on the UI thread unless the activity is going. */
  void show(AlertDialog.Builder builder) {
    activity.runOnUiThread(() -> {
      if (activity.isFinishing() || activity.isDestroyed()) return;
      AlertDialog dialog = builder.create();
      dialog.setOnDismissListener(d -> open.remove(dialog));
      open.add(dialog);
      dialog.show();
    });
  }

  /** UI thread, from onDestroy. */
  void dismissAll() {
    for (AlertDialog dialog : new ArrayList<>(open)) dialog.dismiss();
    open.clear();
  }
}
