package com.zelkiana.game;

import android.app.AlertDialog;
import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.provider.MediaStore;
import android.text.InputType;
import android.util.Log;
import android.widget.EditText;
import androidx.core.content.FileProvider;
import com.zelkiana.engine.Archive;
import com.zelkiana.game.logic.FileCopy;
import com.zelkiana.game.logic.HostBridge;
import com.zelkiana.game.logic.ParentalGate;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/** What HostBridge needs from Android: directories, the archive asset, views and intents. */
final class AndroidHostPlatform implements HostBridge.Platform {
  private static final String TAG = "ZelkianaHost";
  // MediaStore.MediaColumns.RELATIVE_PATH and IS_PENDING exist from API 29, where the code
  // below uses them; their values are the columns' names, so the class compiles at API 24.
  private static final String RELATIVE_PATH = "relative_path";
  private static final String IS_PENDING = "is_pending";
  private static final String MORE_PAGE = "https://play.google.com/store/apps/dev?id=zelkiana";
  private final ZelkianaActivity activity;

  AndroidHostPlatform(ZelkianaActivity activity) {
    this.activity = activity;
  }

  @Override
  public File cacheDir() {
    return activity.getCacheDir();
  }

  @Override
  public File filesDir() {
    return activity.getFilesDir();
  }

  @Override
  public InputStream openArchive() throws IOException {
    return activity.assets().open("resources.zip");
  }

  @Override
  public boolean unpack(String archivePath, String destinationDir, String password) {
    return Archive.unpack(archivePath, destinationDir, password);
  }

  @Override
  public void setMoreButtonVisible(boolean visible, int mode) {
    activity.setMoreButtonVisible(visible);
  }

  @Override
  public boolean addToGallery(File picture) {
    ContentResolver resolver = activity.getContentResolver();
    ContentValues values = new ContentValues();
    values.put(MediaStore.Images.Media.DISPLAY_NAME, "Zelkiana-" + System.currentTimeMillis() + ".jpg");
    values.put(MediaStore.Images.Media.MIME_TYPE, "image/jpeg");
    if (Build.VERSION.SDK_INT >= 29) {
      values.put(RELATIVE_PATH, "Pictures/Zelkiana");
      values.put(IS_PENDING, 1);
    }
    Uri item = resolver.insert(MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
    if (item == null) return false;
    try (OutputStream out = resolver.openOutputStream(item)) {
      if (out == null) throw new IOException("no output stream");
      FileCopy.copy(picture, out);
    } catch (IOException | SecurityException e) {
      log("gallery copy failed: " + e);
      resolver.delete(item, null, null);
      return false;
    }
    if (Build.VERSION.SDK_INT >= 29) {
      ContentValues done = new ContentValues();
      done.put(IS_PENDING, 0);
      resolver.update(item, done, null, null);
    }
    return true;
  }

  @Override
  public void openShareSheet(File picture) {
    try {
      File dir = new File(activity.getCacheDir(), "share");
      if (!dir.isDirectory() && !dir.mkdirs()) throw new IOException("cannot make " + dir);
      File copy = new File(dir, picture.getName());
      FileCopy.install(picture, copy);
      Uri uri = FileProvider.getUriForFile(activity, activity.getPackageName() + ".pictures", copy);
      Intent send = new Intent(Intent.ACTION_SEND)
          .setType("image/jpeg")
          .putExtra(Intent.EXTRA_STREAM, uri)
          .addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
      activity.runOnUiThread(() -> activity.startActivity(Intent.createChooser(send, null)));
    } catch (IOException | IllegalArgumentException e) {
      log("cannot share the picture: " + e);
    }
  }

  void openMorePage() {
    activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(MORE_PAGE)));
  }

  @Override
  public void showMessage(String message) {
    activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
        .setMessage(message)
        .setPositiveButton(android.R.string.ok, null)
        .show());
  }

  @Override
  public void askParentalGate(ParentalGate.Question question, Runnable passed) {
    activity.runOnUiThread(() -> {
      EditText answer = new EditText(activity);
      answer.setInputType(InputType.TYPE_CLASS_NUMBER);
      new AlertDialog.Builder(activity)
          .setTitle("For grown-ups")
          .setMessage(question.text())
          .setView(answer)
          .setPositiveButton(android.R.string.ok, (d, w) -> {
            if (question.accepts(answer.getText().toString())) passed.run();
          })
          .setNegativeButton(android.R.string.cancel, null)
          .show();
    });
  }

  @Override
  public void log(String line) {
    Log.i(TAG, line);
  }
}
